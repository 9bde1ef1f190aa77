#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

// The bar cabinet's door: opens while the player looks into the cabinet.
class Dolap : public eng::Component {
public:
    eng::Ref<eng::Animator> anim;
    bool dolapAcikMi = false;

    void DolabiAc();
    void DolabiKapat();
    bool wantsUpdate() const override { return false; }
};
