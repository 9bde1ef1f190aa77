#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
class Image;
}  // namespace eng

// The end-of-day report: what the hotel took and spent since the previous report.
class GunSonuPNL final : public eng::Component {
public:
    eng::Ref<eng::Text> room_txt;
    eng::Ref<eng::Text> pool_txt;
    eng::Ref<eng::Text> arcade_txt;
    eng::Ref<eng::Text> gym_txt;
    eng::Ref<eng::Text> basketball_txt;
    eng::Ref<eng::Text> volleyball_txt;
    eng::Ref<eng::Text> adr_txt;
    eng::Ref<eng::Text> gider_txt;
    eng::Ref<eng::Text> kar_txt;

    bool wantsUpdate() const override { return false; }

    // Fills the labels from the day's report and clears it; nothing without a DataController.
    void DegerleriGoster();
    // The close control.
    void KapatBTN();

    // "+$120", "-$80", and "$0" with no sign.
    static std::string KarYazisi(int32_t kar);
};

// The daily gift: one piece of furniture from a fixed rotation, given into the bag on claim.
class GunSonuOdulPNL final : public eng::Component {
public:
    static constexpr const char* kSiraAnahtari = "siradakiGunHediyeNo";

    eng::Ref<eng::Text> baslik_txt;
    eng::Ref<eng::Image> hediyeGrafikYeri;
    std::array<int32_t, 15> allOdulId{50, 59, 23, 68, 76, 58, 34, 47, 61, 72, 78, 7, 12, 33, 62};
    int32_t siradakiHediyeNo = 0;

    bool wantsUpdate() const override { return false; }
    // Each activation offers the next gift of the rotation.
    void OnEnable() override;

    void ClaimBTN();

private:
    void HediyeBelirle();
};
