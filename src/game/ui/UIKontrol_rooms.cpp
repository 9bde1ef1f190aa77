// Context buttons of doors, room buying and rubbish, and the door routine.
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/rooms/Kapi.h"
#include "game/rooms/cop.h"
#include "game/services/Ses.h"
#include "game/state/DataController.h"
#include "game/ui/UIKontrol.h"
#include "game/ui/Widgets.h"

// Fills in price and stars, then remembers the door for OdaSatinAlBTN, which has no argument to
// receive it. A missing Kapi or DataController returns early and leaves the previous door and
// button state untouched.
void UIKontrol::OdaSatiAlBTN_Goster(eng::Transform& kapiTR) {
    const Kapi* k = kapiTR.gameObject()->GetComponent<Kapi>();
    if (!k) return;
    const DataController* dc = DataController::instance.get();
    if (!dc) return;
    widgets::SetText(odaSatinAlBTNMiktar_txt, "$" + std::to_string(dc->OdaFiyati(k->odaID)));
    widgets::SetText(odaSatinAlBTNyildiz_txt, std::to_string(dc->OdaYildizi(k->odaID)));
    islemdekiKapi = kapiTR.gameObject();
    widgets::SetScale(odaSatinAlBTN, 1.0f);
}

void UIKontrol::OdaSatiAlBTN_Goster_Gizle() {
    widgets::SetScale(odaSatinAlBTN, 0.0f);
}

void UIKontrol::OdaSatinAlBTN() {
    eng::GameObject* kapi = islemdekiKapi.get();
    const Kapi* k = kapi ? kapi->GetComponent<Kapi>() : nullptr;
    if (!k) return;
    if (DataController* dc = DataController::instance.get()) dc->OdayisatinAl(k->odaID);
}

// Opens the door at once instead of waiting for a tap. The door is stored first because
// OpenBTNClick reads it from islemdekiKapi.
void UIKontrol::OpenBTN_Goster(eng::Transform& kapiTR) {
    islemdekiKapi = kapiTR.gameObject();
    OpenBTNClick();
}

void UIKontrol::OpenBTNClick() {
    eng::GameObject* kapi = islemdekiKapi.get();
    const Kapi* k = kapi ? kapi->GetComponent<Kapi>() : nullptr;
    if (!k) return;  // a door without Kapi is not opened
    StartRoutine(KapiAcil(kapi, k->kapiAcilmaAcisi, k->kapiKapanmaAcisi));
}

void UIKontrol::OpenBTN_Gizle() {
    widgets::SetScale(openBTN, 0.0f);
}

// The door may be destroyed during a wait, so the routine holds a Ref and fetches the object and
// its collider anew at each step.
eng::Routine UIKontrol::KapiAcil(eng::GameObject* kapiObj, glm::vec3 acilma, glm::vec3 kapanma) {
    eng::Ref<eng::GameObject> kapi(kapiObj);
    auto collider = [&kapi]() -> eng::Collider* {
        eng::GameObject* go = kapi.get();
        return go ? go->GetComponent<eng::Collider>() : nullptr;
    };
    // The collider turns into a trigger before the door moves and becomes solid again only after
    // the closing turn has had its full time.
    if (eng::Collider* c = collider()) c->SetTrigger(true);
    if (eng::GameObject* go = kapi.get()) eng::DOLocalRotate(go->transform(), acilma, kKapiDonusSuresi);
    Ses::KapiSesi();
    // The opening turn is not awaited, so this wait starts together with it and includes the time
    // the door spends turning.
    co_await eng::Wait(kKapiAcikBekleme);
    Ses::KapiSesi();
    if (eng::GameObject* go = kapi.get()) eng::DOLocalRotate(go->transform(), kapanma, kKapiDonusSuresi);
    co_await eng::Wait(kKapiDonusSuresi);
    if (eng::Collider* c = collider()) c->SetTrigger(false);
}

void UIKontrol::CleanBTN(eng::GameObject* cop_) {
    // A piece already waiting to be destroyed is refused, so a quick second tap does not reach
    // OdadanCopKaldir again for the same rubbish.
    if (!cop_ || cop_->destroyPending()) return;
    CleanBTNGizle();
    // Rubbish with a cop component is removed through its own Sil; any other object is destroyed
    // directly.
    if (cop* c = cop_->GetComponent<cop>())
        c->Sil();
    else
        eng::Destroy(cop_);
    if (DataController* dc = DataController::instance.get()) dc->OdadanCopKaldir();
}

void UIKontrol::CleanBTNTikla() {
    CleanBTN(islemdekiCop.get());
}

void UIKontrol::CleanBTNGoster(eng::GameObject* copOBJ) {
    islemdekiCop = copOBJ;
    widgets::SetScale(cleanBTN, 1.0f);
}

void UIKontrol::CleanBTNGizle() {
    widgets::SetScale(cleanBTN, 0.0f);
}
