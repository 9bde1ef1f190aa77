#pragma once
#include "engine/core/Component.h"

// Marks the money safe, so its spawner can tell it from other reward objects.
class Kasami : public eng::Component {
public:
    bool wantsUpdate() const override { return false; }
};
