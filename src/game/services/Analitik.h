#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
    // "day_ended": values before the date change.
    void DayEnded(int32_t day_id, int32_t cash, int32_t energy);
    // "room_checkin": `room_id` is the 0-based room id; the event carries room id + 1.
    void RoomCheckin(int32_t day_id, int32_t room_id, int32_t checkin_price, int32_t checkin_days,
                     int32_t cash, int32_t energy);

    // The last events sent, name and parameters in order (the upload client reads these too).
    struct Olay {
        std::string ad;
        std::vector<std::pair<std::string, int32_t>> parametreler;
    };
    const std::vector<Olay>& gonderilenler() const { return gonderilenler_; }

    std::chrono::system_clock::time_point nowTimeStamp() const { return nowTimeStamp_; }

private:
    void Gonder(std::string ad, std::vector<std::pair<std::string, int32_t>> parametreler);
    std::vector<Olay> gonderilenler_;
    std::chrono::system_clock::time_point nowTimeStamp_{};
};
