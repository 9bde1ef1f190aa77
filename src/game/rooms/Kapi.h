#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

// A door. `odaID` is the room it leads to, negative for a door of no room.
class Kapi : public eng::Component {
public:
    int32_t odaID = -1;
    glm::vec3 kapiAcilmaAcisi{0.0f, -100.0f, 0.0f};  // local Euler angles when open
    glm::vec3 kapiKapanmaAcisi{0.0f};                // and when closed

    bool wantsUpdate() const override { return false; }
};
