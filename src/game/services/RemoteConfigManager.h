#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/services/RemoteConfigService.h"

// Economy values that can change without a release. Readers take the fields from `instance` when
// they need them, so values that arrive later apply from then on.
class RemoteConfigManager final : public eng::Component {
public:
    static constexpr int32_t kDefaultRentDivisor = 10;

    int32_t odaikifiyati = 100;
    int32_t odaucfiyati = 250;
    int32_t odadortfiyati = 350;
    int32_t odabesfiyati = 500;
    int32_t odaaltifiyati = 600;
    int32_t odayedifiyati = 750;
    int32_t odasekizfiyati = 800;
    int32_t odadokuzfiyati = 900;
    int32_t odaonfiyati = 1000;
    int32_t odaonbirfiyati = 1150;
    int32_t odaonikifiyati = 1250;
    int32_t odaonucfiyati = 1350;
    int32_t odaondortfiyati = 1550;
    int32_t odakiralamaboleni = kDefaultRentDivisor;

    static inline eng::Ref<RemoteConfigManager> instance;

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    bool IsReady() const { return _isReady; }
    void IsReady(bool value) { _isReady = value; }

    // The divisor as the economy may use it: a remote value below 1 falls back to the default.
    int32_t RentDivisor() const;

    // One remote key with its field and default, in fetch order.
    struct Anahtar {
        const char* ad;
        int32_t RemoteConfigManager::*alan;
        int32_t varsayilan;
    };
    static const Anahtar kAnahtarlar[14];

    // A decimal int32 with optional sign and surrounding white space; anything else is rejected.
    static bool ParseInt(std::string_view text, int32_t& out);

private:
    void GetRemoteValues();
    eng::Routine CheckRemoteConfigValues();

    RemoteConfigService* remoteConfig = nullptr;
    bool _isReady = false;
    ServiceTask pendingTask_;  // the fetch or activation the routine waits for
};
