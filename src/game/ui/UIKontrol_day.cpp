// Day end: date change, facility income and the end-of-day report.
#include <array>

#include "engine/storage/Prefs.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/day/GunSonuPNL.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"

namespace {

struct TesisGeliri {
    const char* anahtar;  // preferences key set when the facility is bought
    int32_t GunSonuRapor::*alan;
    int32_t gunluk;
};

constexpr std::array<TesisGeliri, 6> kTesisler{{
    {"pool", &GunSonuRapor::havuz, 50},
    {"arcade", &GunSonuRapor::arcade, 75},
    {"gym", &GunSonuRapor::gym, 100},
    {"basketball", &GunSonuRapor::basketball, 135},
    {"volleyball", &GunSonuRapor::volleyball, 190},
    {"restaurant", &GunSonuRapor::restaurant, 250},
}};

}  // namespace

void UIKontrol::PanelAc(eng::GameObject* panel) {
    if (!panel) return;
    panel->transform().SetLocalScale(glm::vec3(0.5f));
    panel->SetActive(true);
    eng::DOScale(panel, 1.0f, 0.3f).SetEase(eng::Ease::OutBack);
}

void UIKontrol::NextDay() {
    if (DataController* dc = DataController::instance.get()) dc->TarihDegisimi();
    GunSonuEylemler();
}

void UIKontrol::SaatliNextDay() {
    NextDay();
}

void UIKontrol::GunSonuEylemler() {
    DataController* dc = DataController::instance.get();
    if (!dc) return;
    int32_t toplam = 0;
    for (const TesisGeliri& t : kTesisler) {
        if (!eng::Prefs::HasKey(t.anahtar)) continue;
        dc->raporGunSonu.*t.alan = t.gunluk;  // the day's amount, not a running total
        toplam += t.gunluk;
    }
    dc->ParaDegisimi(toplam, true);
    PanelAc(gunSonuPNL.get());
    if (eng::GameObject* p = gunSonuPNL.get())
        if (GunSonuPNL* rapor = p->GetComponent<GunSonuPNL>()) rapor->DegerleriGoster();
    // The first report after the tutorial's middle points at the button that goes on to the next day.
    if (TutorialKontrol* t = TutorialKontrol::Bul()) t->NextDayButtonTutorialGoster();
}
