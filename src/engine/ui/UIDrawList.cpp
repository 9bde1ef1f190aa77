/*
 * Geometry of a single UI quad: its corners turned about the pivot, and the test of a point
 * against the radial fill.
 */
#include "engine/ui/UIDrawList.h"

#include <cmath>
#include <numbers>

namespace eng {

void UIQuad::Corners(glm::vec2 out[4]) const {
    out[0] = min;
    out[1] = {max.x, min.y};
    out[2] = max;
    out[3] = {min.x, max.y};
    if (rotation == 0.0f) return;
    float c = std::cos(rotation), s = std::sin(rotation);
    for (int i = 0; i < 4; ++i) {
        glm::vec2 d = out[i] - pivot;
        out[i] = pivot + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
}

bool UIQuad::RadialKeeps(glm::vec2 p) const {
    if (radialAmount >= 1.0f) return true;
    if (radialAmount <= 0.0f) return false;
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    float angle = std::atan2(p.y, p.x);
    float delta = radialClockwise ? radialStart - angle : angle - radialStart;
    delta = std::fmod(delta, kTwoPi);
    // fmod keeps the sign, so negative angles are wrapped into one turn. Clockwise from pi/2, a
    // point at pi gives -pi/2, then 3*pi/2.
    if (delta < 0) delta += kTwoPi;
    return delta <= radialAmount * kTwoPi;
}

}  // namespace eng
