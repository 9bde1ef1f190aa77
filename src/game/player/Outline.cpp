/*
 * Passes one on/off state to the mesh renderers and remembers it for removal.
 */
#include "game/player/Outline.h"

#include "engine/gfx/Mesh.h"

void Outline::Uygula(bool on) {
    aktif_ = on;
    for (eng::MeshRenderer* mr : gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true)) mr->outline = on;
}
