#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/state/Records.h"

namespace eng {
class BoxCollider;
class WorldText;
}  // namespace eng

// A room's income sign: after three player check-ins it offers, for 180 s, a doubled daily price for
// just under five minutes in return for a rewarded advertisement.
class Income final : public eng::Component {
public:
    int32_t odaID = 0;
    bool isPanelAcik = false;
    std::string OdaAdi;
    eng::Ref<eng::WorldText> saniye_txt;
    eng::Ref<eng::GameObject> reklamNesneleri;  // the offer part
    eng::Ref<eng::GameObject> zamanNesneleri;   // the countdown part
    ODA* oda = nullptr;                         // the room while its price is doubled; points into allOda
    eng::Ref<eng::BoxCollider> bx;              // makes the sign a target for the player's look
    int32_t checkinMiktari = 0;
    bool reklamlaAlindiMi = false;

    static constexpr int kTeklifSuresi = 180;  // seconds the offer stays up

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    void ChekinArtir();
    void IncomePNLBilgiGonder();
    void ReklamPaneliKapat(ODA& kayit);

    // "<color=green>Income X2\n </color><color=orange>04:59</color>"
    static std::string KalanYazisi(int32_t dakika, int32_t saniye);

private:
    void TamamenGizle();
    void ReklamPaneliAc();
    bool Gorunuyor(const eng::Ref<eng::GameObject>& go) const;
    eng::Routine ToplamGostermeSuresi();
    eng::Routine KalanIncomeZamani();
    eng::RoutineHandle teklifFunc_;
    eng::RoutineHandle kalanFunc_;
};
