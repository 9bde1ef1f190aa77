// The reception computer's screen and its look-at button.
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/player/Etkilesim.h"
#include "game/player/KameraKontrol.h"
#include "game/player/Move.h"
#include "game/services/GameManager.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"

namespace {

// Anchored x where the panel rests while hidden; its shown position is 0.
constexpr float kPCGizliX = 2000.0f;

// Targeting and walking pause while the player looks at the computer; the camera goes there and back.
void PCBakiliyor(bool deger) {
    // Inactive objects are included in these searches, so a component that is switched off still
    // gets the new state.
    if (Etkilesim* e = eng::FindObjectOfType<Etkilesim>(/*includeInactive=*/true)) e->isPCBakiliyor = deger;
    if (Move* m = eng::FindObjectOfType<Move>(/*includeInactive=*/true)) m->isPCBakiliyor = deger;
    if (KameraKontrol* k = eng::FindObjectOfType<KameraKontrol>(/*includeInactive=*/true)) {
        if (deger)
            k->PCBasinaGit();
        else
            k->NotCheckInPos();
    }
}

void Kaydir(eng::RectTransform* rt, float x, float sure, float gecikme) {
    if (!rt) return;
    eng::DOAnchorPosX(*rt, x, sure).SetDelay(gecikme);
}

}  // namespace

void UIKontrol::PCBTN() {
    // PCPanelGoster sets this flag, so a second tap while the screen is open does not repeat the
    // tutorial step or the slide.
    if (GameManager::isPanelAcik) return;
    if (TutorialKontrol* t = TutorialKontrol::Bul()) t->TutorialShow(10, false);
    PCPanelGoster();
}

void UIKontrol::PCPanelGoster() {
    // The slide waits one second, while the camera is sent to the computer at once by the next
    // call.
    Kaydir(PC_PNL.get(), 0.0f, 0.3f, 1.0f);
    PCBakiliyor(true);
    if (TutorialKontrol* t = TutorialKontrol::Bul()) t->TaskPNLGorunmezYap();
    GameManager::isPanelAcik = true;
}

// Moves just the panel. The pause, the camera and isPanelAcik stay as they are, so this does not
// replace PCPanelKapat.
void UIKontrol::PCPanelGorunurlugu(bool deger) {
    if (deger)
        Kaydir(PC_PNL.get(), 0.0f, 0.3f, 2.0f);
    else
        Kaydir(PC_PNL.get(), kPCGizliX, 0.2f, 0.0f);
}

// Undoes each part of PCPanelGoster. Leaving out PCBakiliyor would keep walking paused, and
// leaving isPanelAcik set would block PCBTN and SiparisBTN.
void UIKontrol::PCPanelKapat() {
    Kaydir(PC_PNL.get(), kPCGizliX, 0.2f, 0.0f);
    PCBakiliyor(false);
    if (TutorialKontrol* t = TutorialKontrol::Bul()) t->CurrentTaskShow(false);
    GameManager::isPanelAcik = false;
}

void UIKontrol::LookAtPC_BTNGoster() {
    if (eng::GameObject* b = pcBTN.get()) b->transform().SetLocalScale(glm::vec3(1.0f));
}

void UIKontrol::LookAtPC_BTNGizle() {
    if (eng::GameObject* b = pcBTN.get()) b->transform().SetLocalScale(glm::vec3(0.0f));
}
