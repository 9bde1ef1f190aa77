#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gfx/Mesh.h"

class BarKontrol;

// A crate of bottles of one kind (tag "kasa"). The player carries it to the bar cabinet and throws its
// bottles in one by one; an empty crate goes into the outdoor bin.
class Kasa : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> allSise;  // in throwing order
    int32_t siradakiSise = 0;
    eng::Ref<BarKontrol> bar;
    std::vector<eng::MeshRef> allMesh;     // bottle shape per kind
    std::vector<eng::Material> allMat;     // bottle material per kind
    int32_t siseID = -1;
    bool kasaBosMu = false;

    void Start() override;
    bool wantsUpdate() const override { return false; }

    // The crate's bottle kind and the look of its bottles.
    void SiseleriAyarla(int32_t id);
    void SiseFirlat();
    bool KasaBosMu() const { return kasaBosMu; }

private:
    void KasaBosaldi();
};
