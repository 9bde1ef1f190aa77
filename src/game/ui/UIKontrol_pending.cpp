// UIKontrol operations that other features call before the features owning them arrive. Each does
// nothing until then.
#include "game/ui/UIKontrol.h"

void UIKontrol::EsyayiGeriAlBTN_Goster() {}
void UIKontrol::EsyayiGeriAlBTN_Gizle() {}
void UIKontrol::KamyonuBosaltBTN() {}
void UIKontrol::KamyonuBosaltBTNGizle() {}
void UIKontrol::KutuyuBosaltBTNDown() {}
void UIKontrol::KutuyBosaltBTNGizle() {}
void UIKontrol::OdulPanelGizle() {}
void UIKontrol::OdulPaneliniGoster(eng::Component*) {}
void UIKontrol::YetersizBakiyePNLGoster(const ESYA*, int32_t) {}
void UIKontrol::TebriklerPOPUPGoster() {}
void UIKontrol::OdulEsyaPNL2Goster() {}
void UIKontrol::OdulEsyaPNLGosterReklamli(int32_t) {}
void UIKontrol::SiparisBTN() {}
