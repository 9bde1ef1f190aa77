/*
 * Fills the room prices and the rent divisor, first with built-in values and then, if the device
 * is online, with remote ones. Awake starts a routine that fetches, activates and walks
 * kAnahtarlar, writing each value through its member pointer. The fields can be read at any point;
 * IsReady turns true only when the walk reaches its end.
 */
#include "game/services/RemoteConfigManager.h"

#include <charconv>

#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "game/services/RemoteConfigService.h"

// The order matters, because the walk stops at the first value that is not a whole number. If
// odaucfiyati arrives as "abc", odaikifiyati already has its remote value and the other thirteen
// keep their defaults.
const RemoteConfigManager::Anahtar RemoteConfigManager::kAnahtarlar[14] = {
    {"odaikifiyati", &RemoteConfigManager::odaikifiyati, 100},
    {"odaucfiyati", &RemoteConfigManager::odaucfiyati, 250},
    {"odadortfiyati", &RemoteConfigManager::odadortfiyati, 350},
    {"odabesfiyati", &RemoteConfigManager::odabesfiyati, 500},
    {"odaaltifiyati", &RemoteConfigManager::odaaltifiyati, 600},
    {"odayedifiyati", &RemoteConfigManager::odayedifiyati, 750},
    {"odasekizfiyati", &RemoteConfigManager::odasekizfiyati, 800},
    {"odadokuzfiyati", &RemoteConfigManager::odadokuzfiyati, 900},
    {"odaonfiyati", &RemoteConfigManager::odaonfiyati, 1000},
    {"odaonbirfiyati", &RemoteConfigManager::odaonbirfiyati, 1150},
    {"odaonikifiyati", &RemoteConfigManager::odaonikifiyati, 1250},
    {"odaonucfiyati", &RemoteConfigManager::odaonucfiyati, 1350},
    {"odaondortfiyati", &RemoteConfigManager::odaondortfiyati, 1550},
    {"odakiralamaboleni", &RemoteConfigManager::odakiralamaboleni, kDefaultRentDivisor},
};

void RemoteConfigManager::Awake() {
    if (!eng::ClaimSingleInstance(instance, this, /*persistent=*/true)) return;
    GetRemoteValues();
}

// Checks the public field on every read, so a 0 written there from elsewhere yields 10 and not a
// division by zero.
int32_t RemoteConfigManager::RentDivisor() const {
    return odakiralamaboleni >= 1 ? odakiralamaboleni : kDefaultRentDivisor;
}

void RemoteConfigManager::GetRemoteValues() {
    // Defaults go in before the network test, so an offline start has a full set; the routine is
    // not started then, and IsReady stays false.
    for (const Anahtar& a : kAnahtarlar) this->*a.alan = a.varsayilan;
    if (eng::Device::Reachability() != eng::NetworkReachability::NotReachable)
        StartRoutine(CheckRemoteConfigValues());
}

bool RemoteConfigManager::ParseInt(std::string_view text, int32_t& out) {
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars accepts a minus sign but not a plus, so the plus is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int32_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Both tests are needed: "12a" yields 12 but stops before the end, and "3000000000" does not
    // fit an int32. Either way `out` keeps its old value.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

eng::Routine RemoteConfigManager::CheckRemoteConfigValues() {
    remoteConfig = &RemoteConfigService::DefaultInstance();
    // The wait conditions capture only `this`: tasks live in members, not in the awaited lambda.
    pendingTask_ = remoteConfig->FetchAsync(std::chrono::seconds(0));
    // The download runs on the service's own thread; waiting here lets frames go on meanwhile.
    co_await eng::WaitUntil{[this] { return pendingTask_.IsCompleted(); }};
    // After a failed fetch the fields keep their built-in values and IsReady stays false.
    if (remoteConfig->lastFetchStatus() != LastFetchStatus::Success) co_return;

    pendingTask_ = remoteConfig->ActivateAsync();
    co_await eng::WaitUntil{[this] { return pendingTask_.IsCompleted(); }};

    for (const Anahtar& a : kAnahtarlar) {
        // A key the server does not send keeps its built-in value.
        if (!remoteConfig->HasValue(a.ad)) continue;
        const std::string text = remoteConfig->GetValue(a.ad);
        int32_t value = 0;
        if (!ParseInt(text, value)) {
            spdlog::warn(
                "Remote configuration: \"{}\" is not a whole number; it and the keys after it keep "
                "their built-in values",
                a.ad);
            co_return;
        }
        // Unlike unreadable text, a negative price does not end the walk: -50 for odaikifiyati
        // becomes 100 and the next key follows. Zero is accepted.
        if (value < 0 && a.alan != &RemoteConfigManager::odakiralamaboleni) {
            // A negative price would pay the player for a room; the divisor has its own rule below.
            spdlog::warn("Remote configuration: \"{}\" is {}, a negative price; using {}", a.ad, value,
                         a.varsayilan);
            value = a.varsayilan;
        }
        this->*a.alan = value;
    }
    if (odakiralamaboleni < 1) {
        spdlog::warn("Remote configuration: odakiralamaboleni {} is below 1; using {}", odakiralamaboleni,
                     kDefaultRentDivisor);
        odakiralamaboleni = kDefaultRentDivisor;
    }
    IsReady(true);
    spdlog::info("Remote configuration: values applied");
}

REGISTER_COMPONENT(RemoteConfigManager, [](auto&) {});
