/*
 * Turns gameplay moments into analytics events and passes them to one client, picked in Awake: the
 * test client if one was set, otherwise the process's file client. Events with parameters go
 * through Gonder, which puts the time of the last day start in front and refreshes the network and
 * memory properties before logging. The two ad events skip that path and carry only a name. Until
 * Awake has picked a client, sending does nothing. Update has to keep running, because the file
 * client delivers its dependency answer only from Poll.
 */
#include "game/services/Analitik.h"

#include <ctime>

#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"

// Built on the first call and kept until the process ends, so the queue and the writer thread do
// not belong to any one component.
FileAnalyticsService& Analitik::FileService() {
    static FileAnalyticsService service;
    return service;
}

void Analitik::Awake() {
    // A component that fails the claim keeps service_ null, so it polls, flushes and sends
    // nothing.
    if (!eng::ClaimSingleInstance(instance, this, /*persistent=*/true)) return;
    if (testService_) {
        service_ = testService_;
    } else {
        FileAnalyticsService& f = FileService();
        const std::string& dir = eng::Storage::DataPath();
        // Without a data folder the path stays empty and the file client drops events; joining the
        // name to an empty folder would write to the working directory instead.
        f.SetPath(dir.empty() ? std::filesystem::path() : std::filesystem::path(dir) / kDosyaAdi);
        service_ = &f;
    }
    if (!eng::Prefs::HasKey(kOrderIdKey)) eng::Prefs::SetInt(kOrderIdKey, 0);
    _orderId = eng::Prefs::GetInt(kOrderIdKey, 0);
    // Events go out whether or not the check has answered; the answer only switches collection on.
    service_->CheckAndFixDependenciesAsync([svc = service_](DependencyStatus status) {
        // The lambda holds the client pointer and not the component, so an answer that comes after
        // the component is gone touches only the client.
        if (status == DependencyStatus::Available) {
            svc->SetAnalyticsCollectionEnabled(true);
            svc->SetCrashCollectionEnabled(true);
        } else {
            spdlog::error("Could not resolve all analytics dependencies: {}", DependencyStatusName(status));
        }
    });
}

void Analitik::Update() {
    if (service_) service_->Poll();
}

void Analitik::OnDestroy() {
    // The lines of the last frames reach the file before the game goes.
    if (service_ == &FileService()) FileService().Flush();
}

void Analitik::OrderId(int32_t arti) {
    _orderId += arti;
    eng::Prefs::SetInt(kOrderIdKey, _orderId);
}

std::string Analitik::OrdinalText(std::chrono::system_clock::time_point t) {
    // The default time point means no day has started; formatting it would print a date around 1
    // January 1970 that looks like a real one.
    if (t == std::chrono::system_clock::time_point{}) return "01/01/0001 00:00:00";
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &tm);
    return buf;
}

std::string Analitik::InternetDurumu() {
    switch (eng::Device::Reachability()) {
        case eng::NetworkReachability::NotReachable: return "not_internet";
        case eng::NetworkReachability::ReachableViaCarrierDataNetwork: return "mobile_data";
        case eng::NetworkReachability::ReachableViaLocalAreaNetwork: return "wifi";
    }
    // Reached only for a value outside the three named ones.
    return "";
}

void Analitik::Gonder(std::string_view event, std::vector<AnalyticsParameter> params) {
    if (!service_) return;
    // Goes in front, so "ordinal" is the first parameter. nowTimeStamp_ changes only in
    // DayStarted: in a day begun at 14:03:09, an item bought ten minutes later still carries
    // 14:03:09.
    params.insert(params.begin(), AnalyticsParameter{"ordinal", OrdinalText(nowTimeStamp_)});
    // Properties are state of the client that LogEvent copies into the event, so they have to be
    // set before it.
    service_->SetUserProperty("network_status", InternetDurumu());
    service_->SetUserProperty("ram", std::to_string(eng::Device::SystemMemoryMB()));
    service_->LogEvent(event, params);
}

namespace {
AnalyticsParameter I(const char* name, int64_t v) {
    return {name, v};
}
}  // namespace

void Analitik::DayStarted(int32_t day_id, int32_t cash, int32_t energy) {
    // Set before Gonder, so that day_started already carries its own time and not that of the
    // previous day.
    nowTimeStamp_ = std::chrono::system_clock::now();
    Gonder("day_started", {I("day_id", day_id), I("cash", cash), I("energy", energy)});
}

void Analitik::DayEnded(int32_t day_id, int32_t cash, int32_t energy) {
    Gonder("day_ended", {I("day_id", day_id), I("cash", cash), I("energy", energy)});
}

// Shared body of item_bought and item_loaded. order_id is the current _orderId, so a caller that
// wants a new number for an item advances it first.
void Analitik::ItemEvent(std::string_view event, int32_t day_id, int32_t item_id, int32_t item_price,
                         bool item_reward, int32_t cash, int32_t energy) {
    Gonder(event, {I("day_id", day_id), I("order_id", _orderId), I("item_id", item_id),
                   I("item_price", item_price), {"item_reward", std::string(item_reward ? "True" : "False")},
                   I("cash", cash), I("energy", energy)});
}

void Analitik::ItemBuy(int32_t day_id, int32_t item_id, int32_t item_price, bool item_reward, int32_t cash,
                       int32_t energy) {
    ItemEvent("item_bought", day_id, item_id, item_price, item_reward, cash, energy);
}

void Analitik::ItemLoaded(int32_t day_id, int32_t item_id, int32_t item_price, bool item_reward,
                          int32_t cash, int32_t energy) {
    ItemEvent("item_loaded", day_id, item_id, item_price, item_reward, cash, energy);
}

void Analitik::ItemPlaced(int32_t day_id, int32_t room_id, int32_t ordyID, int32_t item_id, int32_t cash,
                          int32_t energy) {
    // Rooms are sent one higher than passed in, 0 becoming 1; widening to int64_t before the
    // addition keeps the largest int32 from overflowing. The order number comes from the caller
    // here, since _orderId may have moved on by the time an item is placed.
    Gonder("item_placed", {I("day_id", day_id), I("room_id", int64_t{room_id} + 1), I("order_id", ordyID),
                           I("item_id", item_id), I("cash", cash), I("energy", energy)});
}

void Analitik::RoomOpened(int32_t day_id, int32_t room_id, int32_t cash, int32_t energy) {
    Gonder("room_opened",
           {I("day_id", day_id), I("room_id", int64_t{room_id} + 1), I("cash", cash), I("energy", energy)});
}

void Analitik::RoomCheckin(int32_t day_id, int32_t room_id, int32_t checkin_price, int32_t checkin_days,
                           int32_t cash, int32_t energy) {
    Gonder("room_checkin", {I("day_id", day_id), I("room_id", int64_t{room_id} + 1),
                            I("checkin_price", checkin_price), I("checkin_days", checkin_days),
                            I("cash", cash), I("energy", energy)});
}

void Analitik::TutorialTamamlandi(int32_t tutorial_step_id) {
    Gonder("tutorial_complete", {I("tutorial_step_id", tutorial_step_id)});
}

void Analitik::TaskTamamlandi(int32_t day_id, int32_t task_step_id) {
    Gonder("task_complete", {I("day_id", day_id), I("task_step_id", task_step_id)});
}

// Logged without parameters, so the event has neither an ordinal nor user properties.
void Analitik::OdulluReklamIzlendi() {
    if (service_) service_->LogEvent("odullu_reklam");
}

void Analitik::OdulluReklamTuruVerisi(const std::string& isim) {
    if (service_) service_->LogEvent(isim);
}

REGISTER_COMPONENT(Analitik, [](auto&) {});
