#pragma once
#include <string>

#include <glm/glm.hpp>

namespace eng {
class GameObject;
}

// The world side of the input script's `goto NAME` and `look NAME` (see docs/script.md).
namespace scriptverbs {

// `goto`: the player stands 1 unit from the object's centre along its thinnest horizontal axis, on the
// side nearer to where it was, on the floor there, facing the centre. False with the reason when
// `name` names no active object or more than one, or the scene has no player.
bool GotoObject(const std::string& name, std::string& error);
// `look`: the view turns to the object's centre; the player stays where it is.
bool LookAtObject(const std::string& name, std::string& error);

// An object's oriented box over its meshes and box colliders and those below it, in the frame of its
// own world rotation. With neither, a point at its position.
struct ObjectBox {
    glm::vec3 centre{0.0f};
    glm::vec3 axisX{1, 0, 0}, axisZ{0, 0, 1};  // the object's own horizontal axes, flattened, unit
    float sizeX = 0.0f, sizeZ = 0.0f;            // its extent along them, in units
};
ObjectBox BoxOf(eng::GameObject& go);

}  // namespace scriptverbs
