/*
 * Sets the target frame rate on Awake, then sorts trigger entries by the zone's tag. The salon tag
 * goes to DataController, while otelDis and otelIc send Performans opposite pairs of switches.
 * Where a singleton is absent, its calls are skipped.
 */
#include "game/player/player.h"

#include "content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/rooms/Performans.h"
#include "game/state/DataController.h"

REGISTER_COMPONENT(player, [](auto&) {});

void player::Awake() {
    eng::Time::SetTargetFrameRate(kFrameRate);
}

void player::OnTriggerEnter(eng::Collider& other) {
    const eng::GameObject* zone = other.gameObject();
    if (zone->CompareTag("salon"))
        if (DataController* dc = DataController::instance.get()) dc->IslemdekiOdaIptal();
    Performans* p = Performans::instance.get();
    if (zone->CompareTag("otelDis") && p) {
        p->TumOtelIciAiAcKapat(false, false);
        p->TumCevrekiBinadakiAiKapat(true);
    }
    if (zone->CompareTag("otelIc") && p) {
        p->TumOtelIciAiAcKapat(true, false);
        p->TumCevrekiBinadakiAiKapat(false);
    }
}
