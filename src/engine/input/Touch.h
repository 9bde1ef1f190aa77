#pragma once
#include <glm/glm.hpp>

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen this frame. Positions are pixels with the origin at the bottom left.
// Began, Ended and Canceled each last exactly one frame; a finger that did not move is Stationary.
struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    float deltaTime = 0.0f;  // unscaled seconds of this frame
};

inline bool IsTouchDown(TouchPhase p) {
    return p != TouchPhase::Ended && p != TouchPhase::Canceled;
}

}  // namespace eng
