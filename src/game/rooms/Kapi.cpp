#include "game/rooms/Kapi.h"

#include "content/Registry.h"
#include "engine/tween/TransformTweens.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"

void Kapi::MusteriyiCikartmaGeriSayimi() {
    if (isMusteriVar || !sleepingBar) return;
    isMusteriVar = true;
    StartRoutine(GeriSayim());
}

eng::Routine Kapi::GeriSayim() {
    if (eng::GameObject* canvas = canvasSleeping.get()) canvas->SetActive(true);
    if (eng::GameObject* fill = sleepingBar.get()) {
        eng::Transform& t = fill->transform();
        glm::vec3 s = t.localScale();
        t.SetLocalScale({0.0f, s.y, s.z});
        eng::DOScale(t, glm::vec3(1.0f, s.y, s.z), kSleepSeconds).SetEase(eng::Ease::Linear);
    }
    co_await eng::Wait(kSleepSeconds);
    if (DataController* dc = DataController::instance.get()) dc->OdadanMusteriyiCikart(odaID);
    isMusteriVar = false;
    if (eng::GameObject* canvas = canvasSleeping.get()) canvas->SetActive(false);
    if (TutorialKontrol* t = TutorialKontrol::Bul()) t->TutorialShow(12, false);
}

REGISTER_COMPONENT(Kapi, [](auto& f) {
    f.Field("odaID", &Kapi::odaID);
    f.Field("kapiAcilmaAcisi", &Kapi::kapiAcilmaAcisi);
    f.Field("kapiKapanmaAcisi", &Kapi::kapiKapanmaAcisi);
    f.Field("sleepingBar", &Kapi::sleepingBar);
    f.Field("canvasSleeping", &Kapi::canvasSleeping);
});
