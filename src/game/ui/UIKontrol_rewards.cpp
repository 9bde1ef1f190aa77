// Reward panels and gifts: the two free item panels, the ad gift panel with its gift button, and the
// money reward panels of the reward objects.
#include <algorithm>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/rewards/odul.h"
#include "game/services/Analitik.h"
#include "game/services/SDKManager.h"
#include "game/state/DataController.h"
#include "game/ui/UIKontrol.h"
#include "game/ui/Widgets.h"

namespace {

constexpr int32_t kIlkKamyonOdulu = 150;
constexpr int32_t kKamyonOdulArtisi = 25;
constexpr int32_t kEnBuyukKamyonOdulu = 500;

// Untagged at once, so targeting stops offering it in the frame that claimed it.
void OdulNesnesiniKaldir(eng::GameObject* o) {
    if (!o) return;
    o->tag = "Untagged";
    eng::Destroy(o);
}

// Shown, then grown from the scale it has to 1.
void Buyut(eng::GameObject* panel) {
    if (!panel) return;
    panel->SetActive(true);
    eng::DOScale(panel, 1.0f, 0.3f).SetEase(eng::Ease::OutBack);
}

}  // namespace

// ---- Free item panels ----------------------------------------------------------------------------

void UIKontrol::OdulEsyaPNLGoster() {
    Buyut(odulEsyaPNL.get());
}

void UIKontrol::OdulEsyaPNL2Goster() {
    Buyut(odulEsyaPNL2.get());
}

bool UIKontrol::OdulAlinabilirMi(eng::GameObject* panel) const {
    if (!panel || !panel->activeSelf()) return false;
    return std::none_of(kapanacakPaneller_.begin(), kapanacakPaneller_.end(),
                        [panel](const eng::Ref<eng::GameObject>& r) { return r.get() == panel; });
}

// A second tap during the second before the panel goes would give the reward twice.
void UIKontrol::OdulEsyaPNLClaimBTN(int32_t odulNo) {
    eng::GameObject* panel = odulEsyaPNL.get();
    if (!OdulAlinabilirMi(panel)) return;
    if (DataController* dc = DataController::instance.get()) dc->OdulEsyaPNLEsyalariAl(odulNo);
    StartRoutine(OdulEsyaPNLSakla(panel));
}

void UIKontrol::OdulEsyaPNL2ClaimBTN(int32_t odulNo) {
    eng::GameObject* panel = odulEsyaPNL2.get();
    if (!OdulAlinabilirMi(panel)) return;
    if (DataController* dc = DataController::instance.get()) dc->OdulEsyaPNLEsyalariAl(odulNo);
    StartRoutine(OdulEsyaPNLSakla(panel));
}

eng::Routine UIKontrol::OdulEsyaPNLSakla(eng::GameObject* panel) {
    eng::Ref<eng::GameObject> ref(panel);
    kapanacakPaneller_.push_back(ref);
    co_await eng::Wait(1.0f);
    std::erase_if(kapanacakPaneller_, [&ref](const eng::Ref<eng::GameObject>& r) { return r == ref || !r; });
    if (eng::GameObject* p = ref.get()) p->SetActive(false);
}

// ---- Ad gift panel and gift button -------------------------------------------------------------

void UIKontrol::OdulEsyaPNLGosterReklamli(int32_t odulReklamPNLNo) {
    pnlNo = odulReklamPNLNo;
    PanelAc(odulEsyaPNL_reklam.get());
    HediyeReklamBTNGoster();
}

void UIKontrol::HediyeReklamBTNGoster() {
    if (hediyeFunc) {
        StopRoutine(hediyeFunc);
        hediyeFunc.Reset();
        HediyeReklamBTNKapat();
    }
    widgets::SetScale(hediyeReklamBTN, 1.0f);
    hediyeFunc = StartRoutine(HediyeReklamBTNGorunurlugu());
}

// 02:58 at once; from 02:01 straight to 01:59 and from 01:01 to 00:59; hidden at 00:00, 176 s on.
eng::Routine UIKontrol::HediyeReklamBTNGorunurlugu() {
    int32_t dakika = 2;
    int32_t saniye = 59;
    bool bitti = false;
    while (true) {
        --saniye;
        if (saniye <= 0) {
            if (dakika >= 1) {
                --dakika;
                saniye = 59;
            } else {
                HediyeReklamBTNKapat();
                bitti = true;
            }
        }
        char yazi[16];
        std::snprintf(yazi, sizeof yazi, "%02d:%02d", dakika, saniye);
        widgets::SetText(hediyeReklamBTN_saniye_txt, yazi);
        co_await eng::Wait(1.0f);
        if (bitti) co_return;
    }
}

void UIKontrol::HediyeReklamBTN() {
    PanelAc(odulEsyaPNL_reklam.get());
}

void UIKontrol::HediyeReklamBTNKapat() {
    widgets::SetScale(hediyeReklamBTN, 0.0f);
}

void UIKontrol::OdulEsyaPNLReklamliClaimBTN() {
    eng::GameObject* panel = odulEsyaPNL_reklam.get();
    if (!OdulAlinabilirMi(panel)) return;
    if (!SDKManager::OdulluReklamHazirMi(-1, "")) return;
    SDKManager::OdulluReklamGoster();
    // Given at once, whether or not the advertisement is watched to its end.
    if (DataController* dc = DataController::instance.get()) dc->OdulEsyaPNLEsyalariAl(3);
    HediyeReklamBTNKapat();
    if (Analitik* a = Analitik::instance.get())
        a->OdulluReklamTuruVerisi("room" + std::to_string(pnlNo) + "_gift_pack");
    // The pack is given: the panel goes like the free ones, so it cannot be claimed again.
    StartRoutine(OdulEsyaPNLSakla(panel));
}

void UIKontrol::OdulEsyaPNLReklamliKapat() {
    if (eng::GameObject* p = odulEsyaPNL_reklam.get()) p->SetActive(false);
}

// ---- Money reward panels -------------------------------------------------------------------------

int32_t UIKontrol::GetKamyonParaOduluDegeri() const {
    return eng::Prefs::GetInt(kKamyonOdulAnahtari, kIlkKamyonOdulu);
}

void UIKontrol::KamyonParaOdulunuArtir() {
    const int32_t yeni = std::min(GetKamyonParaOduluDegeri() + kKamyonOdulArtisi, kEnBuyukKamyonOdulu);
    eng::Prefs::SetInt(kKamyonOdulAnahtari, yeni);
}

std::string UIKontrol::SonrakiOdulYazisi(int32_t miktar) {
    if (miktar >= kEnBuyukKamyonOdulu) return {};
    return "Next prize $" + std::to_string(miktar + kKamyonOdulArtisi);
}

// The first reward object a player finds pays without an advertisement; after that it offers coins
// for watching one.
void UIKontrol::OdulPaneliniGoster(odul* OdulTuru) {
    paraRvTuru = OdulTuru ? odul::TurAdi(OdulTuru->odulTuru) : "";
    bakilanOdul = OdulTuru ? eng::Ref<eng::GameObject>(OdulTuru->gameObject()) : eng::Ref<eng::GameObject>();
    if (!eng::Prefs::HasKey(kBedavaAnahtari)) {
        widgets::SetScale(odulPanelBedava, 1.0f);
        return;
    }
    const int32_t a = GetKamyonParaOduluDegeri();
    widgets::SetScale(odulPanelReklamli, 1.0f);
    widgets::SetText(reklamParaPNL_txt, "$" + std::to_string(a));
    widgets::SetText(reklamParaPNLGelecekteki_txt, SonrakiOdulYazisi(a));
}

void UIKontrol::OdulPanelGizle() {
    widgets::SetScale(odulPanelReklamli, 0.0f);
    widgets::SetScale(odulPanelBedava, 0.0f);
}

void UIKontrol::OdulPNLReklamliClaimBTN() {
    if (!SDKManager::OdulluReklamHazirMi(GetKamyonParaOduluDegeri(), paraRvTuru)) return;
    SDKManager::OdulluReklamGoster();
    widgets::SetScale(odulPanelReklamli, 0.0f);
    for (eng::GameObject* o : eng::FindGameObjectsWithTag("odul")) OdulNesnesiniKaldir(o);
    KamyonParaOdulunuArtir();
}

void UIKontrol::OdulPNLBedavaClaimBTN() {
    eng::Prefs::SetString(kBedavaAnahtari, "true");
    widgets::SetScale(odulPanelBedava, 0.0f);
    if (DataController* dc = DataController::instance.get()) dc->ParaDegisimi(kBedavaPara, true);
    // The money truck and the safe can stand at once: the one looked at is the one claimed.
    eng::GameObject* bakilan = bakilanOdul.get();
    OdulNesnesiniKaldir(bakilan && bakilan->tag == "odul" ? bakilan : eng::FindWithTag("odul"));
}
