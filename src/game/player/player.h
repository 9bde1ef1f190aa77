#pragma once
#include "engine/core/Component.h"

// On the player body: fixes the frame rate and reacts to the zone volumes the body walks into.
class player final : public eng::Component {
public:
    static constexpr int kFrameRate = 60;

    void Awake() override;
    void OnTriggerEnter(eng::Collider& other) override;
    bool wantsUpdate() const override { return false; }
};
