#pragma once
// Drives its object along fixed world points at even speed, facing the way it goes, and switches
// itself off at the end (optionally removing the object). Stand-in for the engine's path mover
// until it lands.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class YolHareketi final : public eng::Component {
public:
    std::vector<glm::vec3> noktalar;  // world positions, in order
    float sure = 4.0f;                // seconds for the whole path
    bool sondaYokEt = false;

    void Start() override;
    bool wantsUpdate() const override { return false; }

private:
    eng::TweenHandle tween_;
};
