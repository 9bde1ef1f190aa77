#include "game/ui/TutorialKontrol.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/storage/Prefs.h"

void TutorialKontrol::Awake() {
    eng::ClaimSingleInstance(instance, this, /*persistent=*/false);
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

REGISTER_COMPONENT(TutorialKontrol, [](auto&) {});
