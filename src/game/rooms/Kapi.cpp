#include "game/rooms/Kapi.h"

#include "content/Registry.h"
#include "engine/tween/TransformTweens.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"

void Kapi::Awake() {
    if (eng::GameObject* c = canvasSleeping.get()) c->SetActive(false);
}

void Kapi::MusteriyiCikartmaGeriSayimi() {
    if (isMusteriVar_ || !sleepingBar) return;
    isMusteriVar_ = true;
    StartRoutine(GeriSayim());
}

eng::Routine Kapi::GeriSayim() {
    if (eng::GameObject* c = canvasSleeping.get()) c->SetActive(true);
    if (eng::GameObject* bar = sleepingBar.get()) {
        eng::Transform& t = bar->transform();
        const glm::vec3 s = t.localScale();
        t.SetLocalScale({0.0f, s.y, s.z});
        eng::DOScale(t, glm::vec3(1.0f, s.y, s.z), kUykuSuresi).SetEase(eng::Ease::Linear);
    }
    co_await eng::Wait(kUykuSuresi);
    if (DataController* dc = DataController::instance.get()) dc->OdadanMusteriyiCikart(odaID);
    isMusteriVar_ = false;
    if (eng::GameObject* c = canvasSleeping.get()) c->SetActive(false);
    if (TutorialKontrol* t = TutorialKontrol::Bul()) t->TutorialShow(12, false);
}

REGISTER_COMPONENT(Kapi, [](auto& f) {
    f.Field("sleepingBar", &Kapi::sleepingBar);
    f.Field("canvasSleeping", &Kapi::canvasSleeping);
    f.Field("kapiAcilmaAcisi", &Kapi::kapiAcilmaAcisi);
    f.Field("kapiKapanmaAcisi", &Kapi::kapiKapanmaAcisi);
    f.Field("odaID", &Kapi::odaID);
});
