#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// A ray in world space; direction is unit length.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float d) const { return origin + direction * d; }
};

// Perspective camera. The world is left-handed like the scene editor's: +X right, +Y up, +Z forward;
// the camera looks along its transform's +Z.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 300.0f;
    glm::vec4 backgroundColor{0.53f, 0.72f, 0.9f, 1.0f};
    int depth = 0;  // the main camera is the enabled camera tagged "MainCamera" with the lowest depth

    static Camera* main();
    // Pixel size of the screen (window drawable or headless virtual screen); changes at run time.
    static glm::ivec2 screenSize();
    static void SetScreenSize(glm::ivec2 size);

    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;  // for the current screen aspect
    // Pixels with the origin at the bottom left; z is the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    Ray ScreenPointToRay(const glm::vec2& pixel) const;

    bool wantsUpdate() const override { return false; }

private:
    static inline glm::ivec2 screen_{1280, 720};
};

}  // namespace eng
