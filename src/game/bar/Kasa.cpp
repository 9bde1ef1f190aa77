/*
 * Chooses a bottle kind at Start, gives the bottles its mesh and material, and hands one to the
 * cabinet per SiseFirlat call. siradakiSise only moves forward, and on reaching the bottle count
 * the crate is marked empty.
 */
#include "game/bar/Kasa.h"

#include <string>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "game/bar/BarKontrol.h"
#include "game/player/Etkilesim.h"

void Kasa::Start() {
    bar = eng::FindObjectOfType<BarKontrol>();
    SiseleriAyarla(eng::Random::Range(0, 2));
}

void Kasa::SiseleriAyarla(int32_t id) {
    siseID = id;
    // A negative id is stored but leaves the look alone; cast to size_t it would become a huge
    // index.
    if (id < 0) return;
    const size_t i = static_cast<size_t>(id);
    for (const auto& sise : allSise) {
        eng::MeshRenderer* mr = sise ? sise->GetComponent<eng::MeshRenderer>() : nullptr;
        if (!mr) continue;
        if (i < allMesh.size() && allMesh[i]) mr->mesh = allMesh[i];
        if (i < allMat.size()) mr->material = allMat[i];
    }
}

void Kasa::SiseFirlat() {
    const int32_t n = static_cast<int32_t>(allSise.size());
    if (siradakiSise >= n) return;
    // A crate whose cabinet is gone still counts its bottles, so the visit can end.
    if (BarKontrol* b = bar.get()) b->DolabaSiseEkle(allSise[siradakiSise].get(), std::to_string(siseID));
    ++siradakiSise;
    if (siradakiSise == n) KasaBosaldi();
}

void Kasa::KasaBosaldi() {
    kasaBosMu = true;
    // Each DolabaSiseEkle stops the drain, so with no bottle left to throw it has to be running
    // again from here.
    if (BarKontrol* b = bar.get()) b->SiseyiZamanlaAzalt();
    if (Etkilesim* e = Etkilesim::instance.get()) e->DolabaBakma();
}

REGISTER_COMPONENT(Kasa, [](auto& f) {
    f.Field("allSise", &Kasa::allSise);
    f.Field("allMesh", &Kasa::allMesh);
    f.Field("allMat", &Kasa::allMat);
});
