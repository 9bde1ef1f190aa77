#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"

namespace eng {
class AudioSource;
class PathMover;
}

// One arriving taxi: drives its path, drops one guest at the end and is replaced by a departing taxi.
class Taxi final : public eng::Component {
public:
    eng::PrefabRef geriDonusTaxiPrefab;
    eng::Ref<eng::PathMover> pt;  // switches itself off at the end of the path
    bool isMusteriIndi = false;
    eng::Ref<eng::AudioSource> aracSesi;  // may be empty

    void Awake() override;
    void Update() override;
    void GeriDonusTaksiOlustur();

private:
    eng::Routine Musteri_Indir();
};
