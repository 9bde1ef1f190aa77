#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// The sun: a directional light shining along its object's +Z. The renderer uses the first active,
// enabled one it finds; without any it falls back to RenderSettings::defaultLightDirection.
class Light : public Component {
public:
    glm::vec3 color{1.0f};
    float intensity = 0.7f;

    bool wantsUpdate() const override { return false; }
};

// Scene-wide look that is not tied to one object.
struct RenderSettings {
    static inline glm::vec3 ambientLight{0.4f, 0.4f, 0.42f};
    // Light travel direction when the scene has no Light: from above, a little from the front left.
    static inline glm::vec3 defaultLightDirection{0.3f, -0.85f, 0.45f};
    static inline glm::vec3 defaultLightColor{0.7f};
    static inline glm::vec4 outlineColor{1.0f, 0.85f, 0.1f, 1.0f};
    static inline float outlineWidth =
        0.004f;  // fraction of the distance to the camera, about 2-3 px at 720p
    // Only the front side of a triangle is drawn: the side from which its corners run clockwise, as the
    // procedural meshes build them. Objects with a mirroring (negative) scale are handled.
    static inline bool cullBackFaces = true;
    // Opaque objects hidden behind nearer closed convex ones (boxes, walls) are not sent to the GPU.
    // The test is conservative: the picture is the same either way.
    static inline bool occlusionCulling = true;
};

}  // namespace eng
