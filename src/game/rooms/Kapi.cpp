#include "game/rooms/Kapi.h"

#include "content/Registry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UITweens.h"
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
        // The room's bar is a world-space image filled from the left; a plain object is scaled instead.
        if (auto* image = fill->GetComponent<eng::Image>()) {
            image->fillAmount = 0.0f;
            eng::DOFillAmount(*image, 1.0f, kUyumaSuresi).SetEase(eng::Ease::Linear);
        } else {
            eng::Transform& t = fill->transform();
            glm::vec3 s = t.localScale();
            t.SetLocalScale({0.0f, s.y, s.z});
            eng::DOScale(t, glm::vec3(1.0f, s.y, s.z), kUyumaSuresi).SetEase(eng::Ease::Linear);
        }
    }
    co_await eng::Wait(kUyumaSuresi);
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
