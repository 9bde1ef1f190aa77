/*
 * Sets the outline flag on the meshes under an object and registers the crate's two fields by
 * name, along with two components that expose none.
 */
#include "game/player/Kasa.h"

#include "content/Registry.h"
#include "engine/gfx/Mesh.h"
#include "game/player/Outline.h"

void Outline::Uygula(bool on) {
    aktif_ = on;
    for (eng::MeshRenderer* mr : gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true)) mr->outline = on;
}

REGISTER_COMPONENT(Kasa, [](auto& f) {
    f.Field("siseID", &Kasa::siseID);
    f.Field("siseSayisi", &Kasa::siseSayisi);
});
REGISTER_COMPONENT(BarKontrol, [](auto&) {});
REGISTER_COMPONENT(Dolap, [](auto&) {});
