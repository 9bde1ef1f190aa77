#include "game/services/Analitik.h"

#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/core/Engine.h"

void Analitik::Awake() {
    eng::ClaimSingleInstance(instance, this, /*persistent=*/true);
}

void Analitik::DayStarted(int32_t day_id, int32_t cash, int32_t energy) {
    nowTimeStamp_ = std::chrono::system_clock::now();
    Gonder("day_started", {{"day_id", day_id}, {"cash", cash}, {"energy", energy}});
}

void Analitik::DayEnded(int32_t day_id, int32_t cash, int32_t energy) {
    Gonder("day_ended", {{"day_id", day_id}, {"cash", cash}, {"energy", energy}});
}

void Analitik::RoomCheckin(int32_t day_id, int32_t room_id, int32_t checkin_price, int32_t checkin_days,
                           int32_t cash, int32_t energy) {
    Gonder("room_checkin", {{"day_id", day_id},
                            {"room_id", room_id + 1},
                            {"checkin_price", checkin_price},
                            {"checkin_days", checkin_days},
                            {"cash", cash},
                            {"energy", energy}});
}

void Analitik::Gonder(std::string ad, std::vector<std::pair<std::string, int32_t>> parametreler) {
    std::string satir = ad;
    for (const auto& [k, v] : parametreler) satir += " " + k + "=" + std::to_string(v);
    spdlog::debug("{}", satir);
    // A short history is enough for the upload client and tests.
    if (gonderilenler_.size() >= 256) gonderilenler_.erase(gonderilenler_.begin());
    gonderilenler_.push_back({std::move(ad), std::move(parametreler)});
}

REGISTER_COMPONENT(Analitik, [](auto&) {});
