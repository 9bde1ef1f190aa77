/*
 * Computes each easing curve from a stateless closed-form formula; t is not clamped, so keeping it
 * in 0..1 is up to the caller.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace eng {

float EaseValue(Ease ease, float t) {
    constexpr float c1 = kBackOvershoot;
    // The extra 1 pins the ends: InBack at t = 1 gives c3 - c1 = 1, OutBack at t = 0 gives 1 - c3
    // + c1 = 0.
    constexpr float c3 = c1 + 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * t));
    }
    // Reached only by a value outside the enumerators, which then runs linearly.
    return t;
}

}  // namespace eng
