#pragma once
#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

class InputSystem;
struct Touch;

// The on-screen joystick. It captures the first touch that begins inside its area (by default the left
// 40 % of the screen) and reports two axes in -1..1 with a dead zone. While no finger drives it, the
// keyboard (WASD, arrows) and then a gamepad's left stick set the axes. It draws nothing: the UI draws
// it from centre(), knobOffset(), radiusPixels() and active().
class Joystick : public Component {
public:
    // Capture area: the left `areaWidthFraction` x `areaHeightFraction` of the screen, unless
    // `areaPixels` (x, y, width, height from the bottom left) has a positive size.
    float areaWidthFraction = 0.4f;
    float areaHeightFraction = 1.0f;
    glm::vec4 areaPixels{0.0f};
    // Knob travel in pixels; when not positive, `radiusFraction` of the screen height.
    float radius = 0.0f;
    float radiusFraction = 0.12f;
    float deadZone = 0.1f;  // fraction of the travel that reads as zero
    // True: the stick centres where the finger lands. False: it stays at the rest centre.
    bool followFinger = true;
    glm::vec2 restCentreFraction{0.16f, 0.28f};  // rest centre as fractions of the screen size
    // Optional: true for a point the joystick must not capture (a UI button over its area).
    std::function<bool(glm::vec2 pixels)> ignoreTouchAt;

    float Horizontal() const { return axes_.x; }
    float Vertical() const { return axes_.y; }
    glm::vec2 Direction() const { return axes_; }

    bool active() const { return fingerId_.has_value(); }  // a finger drives it
    int fingerId() const { return fingerId_.value_or(0); }
    glm::vec2 centre() const;
    glm::vec2 knobOffset() const { return knob_; }  // pixels from the centre, within the radius
    float radiusPixels() const;
    glm::vec4 area() const;  // x, y, width, height in pixels
    bool Contains(glm::vec2 pixels) const;

    // Run by the input step after the frame's touches are built.
    void Tick(const InputSystem& input);

    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    void Release();
    void DriveFrom(const Touch& t);
    void DriveFromDevices(const InputSystem& input);

    std::optional<int> fingerId_;
    glm::vec2 grabCentre_{0.0f};
    glm::vec2 knob_{0.0f};
    glm::vec2 axes_{0.0f};
};

}  // namespace eng
