#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/Screen.h"
#include "engine/core/Component.h"

namespace eng {

// A ray in world space; direction is unit length.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float d) const { return origin + direction * d; }
};

// Perspective camera. The world is left-handed like the scene editor's: +X right, +Y up, +Z forward;
// the camera looks along its transform's +Z. Screen points are pixels with the origin at the bottom
// left; viewport points run 0..1 over the screen. In both, z is the distance in front of the camera.
class Camera : public Component {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 300.0f;
    glm::vec4 backgroundColor{0.53f, 0.72f, 0.9f, 1.0f};
    int depth = 0;  // the main camera is the enabled camera tagged "MainCamera" with the lowest depth

    // The first active, enabled camera tagged "MainCamera" with the lowest depth, or null.
    static Camera* main();
    // Every active, enabled camera, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    static glm::ivec2 screenSize() { return Screen::size(); }
    static void SetScreenSize(glm::ivec2 size) { Screen::SetSize(size); }
    int pixelWidth() const { return Screen::width(); }
    int pixelHeight() const { return Screen::height(); }
    float aspect() const;

    glm::mat4 viewMatrix() const;        // world -> camera, left-handed, looking down +Z
    glm::mat4 projectionMatrix() const;  // for the current screen aspect, GL clip space (z in -1..1)
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // The ray starts on the near plane and points away from the camera through the pixel.
    Ray ScreenPointToRay(const glm::vec2& pixel) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }
};

}  // namespace eng
