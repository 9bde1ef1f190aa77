#pragma once
// The rewarded-advertisement service as the game's buttons reach it. Until the advertisement flow
// lands, an advertisement is always ready and pays at once.
#include <cstdint>
#include <string>

class SDKManager {
public:
    static bool OdulluReklamHazirMi(int32_t /*coinOdulu*/, const std::string& /*yer*/) { return true; }
    // Shows an advertisement for `odulAlan`; when it pays, the buyer's reward step runs.
    template <class T>
    static void OdulluReklamGoster(T* odulAlan) {
        if (odulAlan) odulAlan->ReklamlaUrunuVer();
    }
};
