#include "game/rooms/Performans.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"

void Performans::Awake() {
    eng::ClaimSingleInstance(instance, this, /*persistent=*/false);
}

REGISTER_COMPONENT(Performans, [](auto&) {});
REGISTER_COMPONENT(odul, [](auto&) {});
