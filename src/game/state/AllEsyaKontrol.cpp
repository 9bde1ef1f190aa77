/*
 * Holds the item catalog as one persistent instance and finds items by a linear scan; the pointer
 * returned aims into allEsya, so it lasts only while that vector is unchanged.
 */
#include "game/state/AllEsyaKontrol.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"

void AllEsyaKontrol::Awake() {
    eng::ClaimSingleInstance(instance, this, /*persistent=*/true);
}

const ESYA* AllEsyaKontrol::FindItem(int32_t esyaID) const {
    for (const ESYA& e : allEsya)
        if (e.esyaID == esyaID) return &e;
    return nullptr;
}

REGISTER_COMPONENT(AllEsyaKontrol, [](auto& f) {
    f.Field("copPrefab", &AllEsyaKontrol::copPrefab);
    f.Field("allEsya", &AllEsyaKontrol::allEsya);
    f.Field("allYerlesim", &AllEsyaKontrol::allYerlesim);
});
