#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class CharacterMover;
class GameObject;
class Joystick;
}  // namespace eng

// TEMPORARY stand-in for the real movement code: walks the player body with the keyboard or the
// on-screen joystick and looks around with a drag on the right of the screen or the right stick.
class PlainWalk final : public eng::Component {
public:
    float speed = 6.0f;  // m/s
    float lookDegreesPerPixel = 0.15f;
    eng::Ref<eng::GameObject> head;  // the camera object, pitched by the look

    void Start() override;
    void Update() override;

private:
    eng::Ref<eng::CharacterMover> mover_;
    eng::Ref<eng::Joystick> joystick_;
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
};
