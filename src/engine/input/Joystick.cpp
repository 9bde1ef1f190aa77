/*
 * Drives an on-screen stick from a finger, or from the keyboard and gamepad while no finger holds
 * it. Once per input step it follows the finger it has grabbed, lets go when that touch ends, and
 * otherwise looks for a new touch in its area. Knob offset and axes are always set together.
 */
#include "engine/input/Joystick.h"

#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace eng {

void Joystick::OnEnable() {
    InputSystem::Get().Register(this);
}

void Joystick::OnDisable() {
    Release();
    // The input system may already be gone when this runs, hence the lookup that can return null.
    if (InputSystem* in = Engine::Get().TryGetSystem<InputSystem>()) in->Unregister(this);
}

float Joystick::radiusPixels() const {
    if (radius > 0.0f) return radius;
    return std::max(1.0f, radiusFraction * static_cast<float>(Screen::height()));
}

glm::vec4 Joystick::area() const {
    if (areaPixels.z > 0.0f && areaPixels.w > 0.0f) return areaPixels;
    const glm::vec2 s = Screen::size();
    return {0.0f, 0.0f, areaWidthFraction * s.x, areaHeightFraction * s.y};
}

bool Joystick::Contains(glm::vec2 p) const {
    const glm::vec4 a = area();
    return p.x >= a.x && p.y >= a.y && p.x <= a.x + a.z && p.y <= a.y + a.w;
}

glm::vec2 Joystick::centre() const {
    if (active() && followFinger) return grabCentre_;
    return restCentreFraction * glm::vec2(Screen::size());
}

void Joystick::Release() {
    fingerId_.reset();
    knob_ = axes_ = glm::vec2(0.0f);
}

void Joystick::DriveFrom(const Touch& t) {
    const float r = radiusPixels();
    glm::vec2 offset = t.position - centre();
    const float len = glm::length(offset);
    // Limits the knob to the rim: with a radius of 100, an offset of (300, 0) becomes (100, 0).
    if (len > r) offset *= r / len;
    knob_ = offset;
    axes_ = glm::clamp(ApplyRadialDeadZone(offset / r, deadZone), -1.0f, 1.0f);
}

void Joystick::DriveFromDevices(const InputSystem& input) {
    glm::vec2 v = input.keyboardAxes();
    // The gamepad counts only while the keys give zero.
    if (v == glm::vec2(0.0f)) v = input.stick(Stick::Left);
    axes_ = glm::clamp(v, -1.0f, 1.0f);
    knob_ = axes_ * radiusPixels();
}

void Joystick::Tick(const InputSystem& input) {
    if (fingerId_) {
        const Touch* held = nullptr;
        for (const Touch& t : input.touches())
            if (t.fingerId == *fingerId_) held = &t;
        if (!held || !IsTouchDown(held->phase))
            Release();
        else
            DriveFrom(*held);
    }
    // Tested again rather than with an else, so a new finger can take over in the tick that
    // released the old one.
    if (!fingerId_) {
        for (const Touch& t : input.touches()) {
            if (t.phase != TouchPhase::Began || !Contains(t.position)) continue;
            if (ignoreTouchAt && ignoreTouchAt(t.position)) continue;
            fingerId_ = t.fingerId;
            // Must be set before DriveFrom, which measures from centre() and may get this point
            // back.
            grabCentre_ = t.position;
            DriveFrom(t);
            break;
        }
    }
    if (!fingerId_) DriveFromDevices(input);
}

}  // namespace eng
