#pragma once
#include "engine/core/Component.h"

namespace eng {

// There are no dynamics: a body only marks its object (and the colliders of its children) as a
// trigger participant, so a kinematic body moved into a trigger reports contacts.
class Rigidbody : public Component {
public:
    bool isKinematic = true;
    bool useGravity = false;  // kept for scene data; nothing falls

    bool wantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
