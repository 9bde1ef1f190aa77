#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gfx/Mesh.h"

// A placed piece of furniture. A bed is one whose `allBlend` is not empty: blend shape 0 at 100
// shows it unmade, at 0 made; its arrow `ok` shows while it waits to be made.
class esya : public eng::Component {
public:
    int32_t esyaID = 0;
    int32_t yildizDegeri = 0;
    std::vector<eng::Ref<eng::MeshRenderer>> allBlend;
    eng::Ref<eng::GameObject> ok;

    // Item prefabs need not name their parts: meshes with blend shapes are the bedding, a child
    // named "Arrow" the arrow.
    void Awake() override;
    bool wantsUpdate() const override { return false; }

    int32_t odaID() const { return odaID_; }
    // Records the room; `gizle` hides the meshes until the room is shown.
    void SetOdaID(int32_t id, bool gizle);

    // Blend shape 0 of the first bedding mesh; -1 when this is no bed.
    float IlkBlendAgirligi() const;
    void BlendAgirligi(float w);

private:
    int32_t odaID_ = -1;
};
