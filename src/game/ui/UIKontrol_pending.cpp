// UIKontrol operations that other features call before the features owning them arrive. Each does
// nothing until then.
#include "game/ui/UIKontrol.h"

void UIKontrol::TebriklerPOPUPGoster() {}
