#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/AnalyticsService.h"

// Gameplay analytics: one operation per event, called with plain integers. It also keeps the
// order number that ties an item's buying, delivery and placement together ("orderId").
class Analitik final : public eng::Component {
public:
    static inline eng::Ref<Analitik> instance;
    static constexpr const char* kOrderIdKey = "orderId";
    static constexpr const char* kDosyaAdi = "analytics.jsonl";

    // The client new instances use; null: a file client writing kDosyaAdi in the data folder.
    // Tests install a fake before the scene is built.
    static void SetServiceForTests(AnalyticsService* service) { testService_ = service; }
    // The process's file client (to flush it in tests and at exit).
    static FileAnalyticsService& FileService();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void DayStarted(int32_t day_id, int32_t cash, int32_t energy);
    void DayEnded(int32_t day_id, int32_t cash, int32_t energy);
    void ItemBuy(int32_t day_id, int32_t item_id, int32_t item_price, bool item_reward, int32_t cash,
                 int32_t energy);
    void ItemLoaded(int32_t day_id, int32_t item_id, int32_t item_price, bool item_reward, int32_t cash,
                    int32_t energy);
    void ItemPlaced(int32_t day_id, int32_t room_id, int32_t ordyID, int32_t item_id, int32_t cash,
                    int32_t energy);
    void RoomOpened(int32_t day_id, int32_t room_id, int32_t cash, int32_t energy);
    void RoomCheckin(int32_t day_id, int32_t room_id, int32_t checkin_price, int32_t checkin_days,
                     int32_t cash, int32_t energy);
    void TutorialTamamlandi(int32_t tutorial_step_id);
    void TaskTamamlandi(int32_t day_id, int32_t task_step_id);
    void OdulluReklamIzlendi();
    void OdulluReklamTuruVerisi(const std::string& isim);

    int32_t OrderId() const { return _orderId; }
    // Adds `arti` to the order number and stores the sum: OrderId(1) advances it by one.
    void OrderId(int32_t arti);

    std::chrono::system_clock::time_point nowTimeStamp() const { return nowTimeStamp_; }
    // "12/25/2026 14:03:09" in local time; the minimum date before the first day start.
    static std::string OrdinalText(std::chrono::system_clock::time_point t);
    // "not_internet", "mobile_data", "wifi".
    static std::string InternetDurumu();

private:
    void Gonder(std::string_view event, std::vector<AnalyticsParameter> params);
    void ItemEvent(std::string_view event, int32_t day_id, int32_t item_id, int32_t item_price,
                   bool item_reward, int32_t cash, int32_t energy);

    static inline AnalyticsService* testService_ = nullptr;
    AnalyticsService* service_ = nullptr;
    std::chrono::system_clock::time_point nowTimeStamp_{};  // the minimum: no day started yet
    int32_t _orderId = 0;
};
