// UIKontrol operations that other features call before the features owning them arrive. Each does
// nothing until then.
#include "game/ui/UIKontrol.h"

void UIKontrol::OdulPanelGizle() {}
void UIKontrol::OdulPaneliniGoster(eng::Component*) {}
void UIKontrol::OdulEsyaPNLGoster() {}
void UIKontrol::OdulEsyaPNL2Goster() {}
void UIKontrol::OdulEsyaPNLGosterReklamli(int32_t) {}
