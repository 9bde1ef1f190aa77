// The room income panel.
#include "engine/core/Engine.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "game/guests/Income.h"
#include "game/ui/UIKontrol.h"

void UIKontrol::IncomePNLGoster(Income* inc) {
    islemdekiIncome = inc;
    if (eng::Text* t = incomePNLbaslik_txt.get()) t->text = inc ? inc->OdaAdi : std::string();
    eng::GameObject* p = incomePNL.get();
    if (!p) return;
    p->transform().SetLocalScale(glm::vec3(0.75f));
    p->SetActive(true);
    eng::DOScale(p, 1.0f, 0.3f).SetEase(eng::Ease::OutBack);
}

void UIKontrol::IncomePNLGizle() {
    if (Income* i = islemdekiIncome.get()) i->isPanelAcik = false;
    if (eng::GameObject* p = incomePNL.get()) p->SetActive(false);
}

void UIKontrol::IncomePNLReklamBTN() {
    // Asks the rewarded-advertisement service for the room of islemdekiIncome; until that service
    // lands no advertisement is ever ready, so the offer stays open.
}

void UIKontrol::IslemdekiIncomeSureyibaslat(ODA& oda) {
    if (Income* i = islemdekiIncome.get()) i->ReklamPaneliKapat(oda);
}
