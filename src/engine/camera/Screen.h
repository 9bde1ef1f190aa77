#pragma once
#include <glm/glm.hpp>

namespace eng {

// Pixel size of the screen: the window's drawable, or a virtual 1280x720 screen when headless.
// Header-only so that input and UI code can read it without linking the camera module.
class Screen {
public:
    static glm::ivec2 size() { return size_; }
    static int width() { return size_.x; }
    static int height() { return size_.y; }
    // Sizes below one pixel are raised to one so that aspect ratios stay finite.
    static void SetSize(glm::ivec2 s) { size_ = glm::max(s, glm::ivec2(1)); }
    static constexpr glm::ivec2 kHeadlessSize{1280, 720};

private:
    static inline glm::ivec2 size_{kHeadlessSize};
};

}  // namespace eng
