#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

// Scene culling of room furniture and interior figures. What it hides arrives with culling; the
// calls exist so the features calling them run in their final order.
class Performans : public eng::Component {
public:
    static inline eng::Ref<Performans> instance;
    void Awake() override;
    void OdadakiEsyayiGorunurYap(int32_t) {}
    bool wantsUpdate() const override { return false; }
};

// A reward object in the scene (its panel arrives with rewards).
class odul : public eng::Component {
public:
    bool wantsUpdate() const override { return false; }
};
