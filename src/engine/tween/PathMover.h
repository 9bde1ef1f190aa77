#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenComponent.h"

namespace eng {

// Moves its object from where it stands through a path of points, set up in the scene data. When the
// move is over the component switches itself off (enabled() turns false), which is what code waiting
// for an arrival watches; Play or Restart switches it on again. Endless loops never end.
class PathMover final : public TweenComponent {
public:
    std::vector<glm::vec3> points;  // way points in order (world space, unless `local`)
    Ref<GameObject> pathObject;     // or: the children of this object, in order, at their world positions
    bool local = false;             // points are in the parent's space
    bool relative = false;          // points are offsets from the start position
    float speed = 0.0f;             // metres a second; when positive, the duration follows from the length
    bool orientToPath = false;      // face along the path while moving
    float lookAhead = 0.01f;        // how far ahead it looks when orienting (fraction of the length)
    bool destroyAtEnd = false;      // removes its object when the move is over (a car leaving the map)

    PathMover() : TweenComponent(Ease::Linear) {}

    // The way the move takes (or took) from its start, resolved as the next Play would.
    std::vector<glm::vec3> Way() const;
    float Length() const;
    float Duration() const;  // seconds of one run

protected:
    TweenHandle MakeTween() override;
    void BackToStart() override;

private:
    glm::vec3 CurrentPosition() const;
    bool haveStart_ = false;
    glm::vec3 startPosition_{0.0f};
    glm::quat startRotation_{1, 0, 0, 0};
};

}  // namespace eng
