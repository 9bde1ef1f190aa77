/*
 * Turns keyboard, joystick, touch and right-stick input into body yaw, head pitch and movement.
 * Start looks up the mover and joystick once. Update then reads the input, sets the rotations and
 * moves last, along the axes of the freshly turned body, so a turn steers the same frame's step.
 * The mover, joystick and head may each be missing.
 */
#include "game/player/PlainWalk.h"

#include <algorithm>
#include <cmath>

#include "content/Registry.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/physics/CharacterMover.h"

REGISTER_COMPONENT(PlainWalk, [](auto& f) {
    f.Field("speed", &PlainWalk::speed);
    f.Field("lookDegreesPerPixel", &PlainWalk::lookDegreesPerPixel);
    f.Field("head", &PlainWalk::head);
});

void PlainWalk::Start() {
    mover_ = GetComponent<eng::CharacterMover>();
    joystick_ = eng::FindObjectOfType<eng::Joystick>();
}

void PlainWalk::Update() {
    auto& input = eng::InputSystem::Get();
    glm::vec2 axes = input.keyboardAxes();
    if (eng::Joystick* j = joystick_.get(); j && glm::length(j->Direction()) > 0.0f) axes = j->Direction();
    // Keyboard diagonals would be faster than straight lines: (1, 1) has length 1.41 and becomes
    // (0.71, 0.71). A half-pushed stick stays below 1 and keeps its slower pace.
    if (glm::length(axes) > 1.0f) axes = glm::normalize(axes);

    // Look: a drag on the right part of the screen (not the joystick's finger) or the right stick.
    glm::vec2 look = input.lookDelta();
    const float width = float(eng::Camera::screenSize().x);
    for (const eng::Touch& t : input.touches()) {
        if (joystick_ && joystick_->active() && t.fingerId == joystick_->fingerId()) continue;
        if (t.position.x > width * 0.4f && t.phase == eng::TouchPhase::Moved) look += t.deltaPosition;
    }
    // The heading is read back each frame, so code that turns the body (viewpoints, tests) is kept.
    yaw_ = transform().localEulerAngles().y + look.x * lookDegreesPerPixel;
    // Brings the angle near zero before the clamp: a head tilted up by 10 may read back as 350,
    // which would be clamped to 70 instead of staying at -10.
    if (eng::GameObject* h = head.get()) pitch_ = std::remainder(h->transform().localEulerAngles().x, 360.0f);
    pitch_ = std::clamp(pitch_ - look.y * lookDegreesPerPixel, -70.0f, 70.0f);
    transform().SetLocalEulerAngles({0.0f, yaw_, 0.0f});
    if (eng::GameObject* h = head.get()) h->transform().SetLocalEulerAngles({pitch_, 0.0f, 0.0f});

    const glm::vec3 fwd = transform().forward(), right = transform().right();
    const glm::vec3 velocity = (fwd * axes.y + right * axes.x) * speed;
    if (eng::CharacterMover* m = mover_.get())
        m->SimpleMove(velocity);
    else
        transform().SetPosition(transform().position() + velocity * eng::Time::deltaTime());
}
