#pragma once
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenComponent.h"

namespace eng {

enum class TweenAnimationType : uint8_t {
    Move,         // world position
    LocalMove,    // local position
    Rotate,       // world rotation, Euler degrees (see rotateMode)
    LocalRotate,  // local rotation
    Scale,        // local scale
    Fade,         // alpha of the object's Image/Text, CanvasGroup or mesh material
    AnchorPos,    // a widget's anchored position (x, y of `to`)
};

// One tween set up in the scene data (a label's pulse, a truck's wheel, a boot-screen slide). The start
// is the object's state when it first plays; the end is `to` (or the start plus `to` when `relative`).
class TweenAnimation final : public TweenComponent {
public:
    TweenAnimationType animationType = TweenAnimationType::Move;
    Ref<GameObject> target;  // empty: this object
    glm::vec3 to{0.0f};
    float toAlpha = 0.0f;  // Fade
    bool relative = false;
    // Rotations: Fast takes the shortest way; a relative rotation always adds about the object's axes.
    RotateMode rotateMode = RotateMode::Fast;

    // Engine use (the tween's body): pose at eased progress p; a new incremental loop starts here.
    void PoseAt(float p);
    void NextLoop();

protected:
    TweenHandle MakeTween() override;
    void BackToStart() override;

private:
    GameObject* Subject() const;
    void PlanFrom(const glm::vec4& startValue, const glm::quat& startRotation);
    glm::vec4 ReadValue() const;
    glm::quat ReadRotation() const;
    void WriteValue(const glm::vec4& v);

    bool haveStart_ = false;
    glm::vec4 startValue_{0.0f};  // position, scale, anchored position or alpha (x)
    glm::quat startRotation_{1, 0, 0, 0};
    glm::vec4 from_{0.0f}, end_{0.0f};
    TurnPlan turn_;
};

}  // namespace eng
