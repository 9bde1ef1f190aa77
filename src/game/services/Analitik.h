#pragma once
#include <chrono>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Gameplay analytics. This stub records what the start-up needs; events and the upload arrive
// with the analytics feature.
class Analitik final : public eng::Component {
public:
    static inline eng::Ref<Analitik> instance;

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    // "day_started": the start of a game day.
    void DayStarted(int32_t day_id, int32_t cash, int32_t energy);

    std::chrono::system_clock::time_point nowTimeStamp() const { return nowTimeStamp_; }

private:
    std::chrono::system_clock::time_point nowTimeStamp_{};
};
