#pragma once
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

enum class WorldTextAlign : uint8_t { Left, Center, Right };

// A text label placed in the world: a guest's name over the head, a room number on a door, a sign on a
// wall. It is anchored at the object's position (horizontally by `alignment`, vertically centred) and
// hidden by depth like any geometry.
//
// A fixed label lies in the object's local XY plane, text running along +X, and reads correctly when
// seen looking along the object's +Z (from its -Z side). A billboard label always faces the camera and
// keeps the object's scale.
class WorldText : public Component {
public:
    std::string text;  // may hold the UI's colour and size markup when richText is on
    glm::vec4 color{1.0f};
    float size = 0.2f;  // font size in metres (roughly the height of a capital plus descender)
    WorldTextAlign alignment = WorldTextAlign::Center;
    bool billboard = false;
    bool richText = true;
    bool bold = false;
    // Not drawn while the camera is nearer than this (metres; 0: always). A name tag over a head would
    // otherwise fill the screen when the player stands beside its owner.
    float hideNearerThan = 0.0f;

    bool wantsUpdate() const override { return false; }
};

}  // namespace eng
