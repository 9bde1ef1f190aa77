#include "game/ui/TutorialKontrol.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Graphic.h"

void TutorialKontrol::Awake() {
    if (!eng::ClaimSingleInstance(instance, this, /*persistent=*/false)) return;
    currentTutorialNo = eng::Prefs::HasKey(kTutorialNo) ? eng::Prefs::GetInt(kTutorialNo, -1) : -1;
}

TutorialKontrol* TutorialKontrol::Bul() {
    if (TutorialKontrol* t = instance.get()) return t;
    return eng::FindObjectOfType<TutorialKontrol>(/*includeInactive=*/true);
}

void TutorialKontrol::TutorialShow(int32_t, bool) {}

void TutorialKontrol::SiradakiTaskShow(int32_t) {}

void TutorialKontrol::Oda3AcGoreviTamamlandi() {
    eng::Prefs::SetString("oda3ac", "true");
}

void TutorialKontrol::Oda4AcGoreviTamamlandi() {
    eng::Prefs::SetString("oda4ac", "true");
}

void TutorialKontrol::Oda5AcGoreviTamamlandi() {
    eng::Prefs::SetString("oda5ac", "true");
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

void TutorialKontrol::OdaninBosalmasiniBekleTutorial(bool) {}
void TutorialKontrol::TaskPNLGorunmezYap() {}
void TutorialKontrol::CurrentTaskShow(bool) {}

REGISTER_COMPONENT(TutorialKontrol, [](auto& f) {
    f.Field("bilgi_txt", &TutorialKontrol::bilgi_txt);
    f.Field("bilgiKirliOda_txt", &TutorialKontrol::bilgiKirliOda_txt);
});
