#pragma once
// The rewarded-advertisement service as the game's offers reach it. Until the advertisement flow
// lands this is a stand-in: an advertisement is ready unless a test says otherwise, and a shown one
// is watched (or closed early) at once, so its reward step runs inside the call.
#include <cstdint>
#include <string>

class SDKManager {
public:
    // The coin reward registered by the last readiness check with an amount; none when <= 0.
    static inline int32_t odulluReklamParaDegeri = -1;
    // The current reward's name ("car_cash_150", "item_id_12_rwd").
    static inline std::string odulunAdi;

    // True when an advertisement is ready. A positive `paraDegeri` registers it as the pending coin
    // reward even when none is ready; it stays pending until an advertisement pays.
    static bool OdulluReklamHazirMi(int32_t paraDegeri, const std::string& rvdTuru);

    // Shows an advertisement with no context object: only a pending coin reward is paid.
    static void OdulluReklamGoster();
    // Shows an advertisement for a product button; when it pays, the button's reward step runs.
    template <class T>
    static void OdulluReklamGoster(T* odulAlan) {
        if (odulAlan) odulunAdi = "item_id_" + std::to_string(odulAlan->GetEsyaID()) + "_rwd";
        if (!Izlendi()) return;
        OdulluReklamOduluVer();
        if (odulAlan) odulAlan->ReklamlaUrunuVer();
    }

    // Stand-in controls for tests and developer runs.
    static inline bool adReady = true;
    static inline int32_t closeNextShowsEarly = 0;  // the player closes that many before their end
    static inline int32_t shownCount = 0;
    static void ResetForTests();

private:
    // Counts the show; false when the player closed it before the reward.
    static bool Izlendi();
    // The reward event's common part: the analytics report and a pending coin reward.
    static void OdulluReklamOduluVer();
};
