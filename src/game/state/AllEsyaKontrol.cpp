#include "game/state/AllEsyaKontrol.h"

#include "engine/core/Engine.h"

void AllEsyaKontrol::Awake() { eng::ClaimSingleInstance(instance, this, /*persistent=*/true); }

const ESYA* AllEsyaKontrol::EsyaBul(int32_t esyaID) const {
    for (const ESYA& e : allEsya)
        if (e.esyaID == esyaID) return &e;
    return nullptr;
}
