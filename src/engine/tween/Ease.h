#pragma once
#include <cstdint>

namespace eng {

// Easing curves map linear progress 0..1 to eased progress. Every curve gives 0 at 0 and 1 at 1;
// the Back curves leave that range on the way (InBack dips below 0, OutBack overshoots past 1).
enum class Ease : uint8_t { Linear, OutQuad, InQuad, InOutQuad, OutBack, InBack, OutCubic, InOutSine };

// The curve tweens use when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Overshoot of the Back curves (the usual 1.70158, about 10% past the end).
inline constexpr float kBackOvershoot = 1.70158f;

float EaseValue(Ease ease, float t);

}  // namespace eng
