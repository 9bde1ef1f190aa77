#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"

// Puts the money safe out for `saniye1` seconds, then leaves its place empty for `saniye2`, in turn,
// for as long as it exists. The safe goes when its time is up, whether or not the player looks at it.
class KasaKontrol : public eng::Component {
public:
    eng::PrefabRef paraKasasi;
    eng::Ref<eng::GameObject> spawnYeri;
    float saniye1 = 180.0f;
    float saniye2 = 60.0f;

    void Start() override;
    bool wantsUpdate() const override { return false; }

private:
    eng::Routine KasaDongusu();
    void KasayiKoy();
};
