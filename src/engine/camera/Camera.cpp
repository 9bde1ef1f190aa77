/*
 * Keeps a list of enabled cameras and converts points between world, viewport and screen space.
 * Viewport coordinates run from 0 to 1 across the picture, screen coordinates are pixels, and z is
 * the distance along the camera's forward axis in both. Screen conversions go through viewport
 * space, and rays are built from two unprojected points.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"

namespace eng {

namespace {

// Enabled cameras; components pair OnEnable with OnDisable, so this is exactly the live set.
std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> list;
    return list;
}

}  // namespace

void Camera::OnEnable() {
    Enabled().push_back(this);
}

void Camera::OnDisable() {
    // Entries whose camera is already gone are swept out too.
    std::erase_if(Enabled(), [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (const Ref<Camera>& r : Enabled()) {
        Camera* c = r.get();
        if (!c || !c->isActiveAndEnabled() || !c->CompareTag(kMainCameraTag)) continue;
        // The lowest depth wins, and the strict comparison keeps the camera enabled first on a
        // tie. The result is null when no active camera has the tag.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (const Ref<Camera>& r : Enabled())
        if (Camera* c = r.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

float Camera::aspect() const {
    const glm::ivec2 s = Screen::size();
    return static_cast<float>(s.x) / static_cast<float>(s.y);
}

glm::mat4 Camera::viewMatrix() const {
    // Built from position and rotation only: a scaled camera parent must not skew the view.
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projectionMatrix() const {
    // The field of view is vertical and in degrees; the width follows from the aspect. Depth maps
    // to -1..1, left-handed to match the view matrix.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = viewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // A point in the camera's plane has no projection; report the centre rather than infinities.
    if (std::abs(clip.w) < 1e-12f) return {0.5f, 0.5f, view.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Maps -1..1 to 0..1, so -1 gives 0 and 0 gives 0.5. The z returned is view depth, not clip
    // depth, so ViewportToWorldPoint can undo the conversion; it is negative behind the camera.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    // Camera-space point at depth z under the viewport position, then into the world.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float z = viewport.z;
    // With a 90 degree field of view and aspect 2, viewport (1, 0.5) at z 10 gives local (20, 0,
    // 10).
    const glm::vec3 local{(viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * z,
                          (viewport.y * 2.0f - 1.0f) * tanHalf * z, z};
    const Transform& t = transform();
    // Scale is left out here just as in the view matrix, otherwise the two directions would not
    // match.
    return t.position() + t.rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
    const glm::vec2 s = Screen::size();
    // On a 1920x1080 screen, pixel (960, 270) becomes (0.5, 0.25). Y is not flipped, so pixels
    // count up from the bottom edge.
    return {screen.x / s.x, screen.y / s.y, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
    const glm::vec2 s = Screen::size();
    return {viewport.x * s.x, viewport.y * s.y, viewport.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, nearClip});
    const glm::vec3 farPoint = ViewportToWorldPoint({viewport, farClip});
    // The ray starts on the near plane, not at the camera's position. Its direction has unit
    // length, so distances along it are world units.
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({pixel, 0.0f})));
}

}  // namespace eng
