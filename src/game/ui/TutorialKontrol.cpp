#include "game/ui/TutorialKontrol.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Graphic.h"

void TutorialKontrol::Awake() {
    currentTutorialNo = eng::Prefs::HasKey("tutorialNo") ? eng::Prefs::GetInt("tutorialNo", -1) : -1;
}

TutorialKontrol* TutorialKontrol::Bul() {
    return eng::FindObjectOfType<TutorialKontrol>(/*includeInactive=*/true);
}

eng::Routine TutorialKontrol::Temizle(eng::Ref<eng::Text> label) {
    co_await eng::Wait(6.0f);
    if (eng::Text* t = label.get()) t->text.clear();
}

void TutorialKontrol::BildirimGoster(const std::string& deger) {
    if (eng::Text* t = bilgi_txt.get()) t->text = deger;
    StartRoutine(Temizle(bilgi_txt));
}

void TutorialKontrol::OdayiTemizleBilgisi(int32_t odaNo) {
    if (eng::Text* t = bilgiKirliOda_txt.get())
        t->text = "Clean the room <color=green>Number " + std::to_string(odaNo) + "</color>";
    StartRoutine(Temizle(bilgiKirliOda_txt));
}

void TutorialKontrol::TutorialShow(int32_t, bool) {}
void TutorialKontrol::OdaninBosalmasiniBekleTutorial(bool) {}
void TutorialKontrol::TaskPNLGorunmezYap() {}
void TutorialKontrol::CurrentTaskShow(bool) {}

REGISTER_COMPONENT(TutorialKontrol, [](auto& f) {
    f.Field("bilgi_txt", &TutorialKontrol::bilgi_txt);
    f.Field("bilgiKirliOda_txt", &TutorialKontrol::bilgiKirliOda_txt);
});
