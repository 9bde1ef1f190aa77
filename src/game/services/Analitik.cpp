#include "game/services/Analitik.h"

#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/core/Engine.h"

void Analitik::Awake() {
    eng::ClaimSingleInstance(instance, this, /*persistent=*/true);
}

void Analitik::DayStarted(int32_t day_id, int32_t cash, int32_t energy) {
    nowTimeStamp_ = std::chrono::system_clock::now();
    spdlog::debug("day_started day_id={} cash={} energy={}", day_id, cash, energy);
}

REGISTER_COMPONENT(Analitik, [](auto&) {});
