#pragma once
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

// A small depth buffer on the CPU of what near, solid, convex objects hide. The renderer walks its
// opaque objects nearest first: each one is tested against what was added before it and skipped when
// certainly hidden; a visible convex solid is then added. Both steps are conservative, so skipping
// never changes the picture:
//  - an occluder marks only buffer pixels that its silhouette covers entirely, at the depth of its
//    farthest point;
//  - an object is hidden only when every buffer pixel its bounding box may touch holds a nearer depth.
// Depth is normalised device z, so perspective and orthographic views both work.
class OcclusionBuffer {
public:
    // Clears to "nothing in front" for a view. The buffer is coarser than the frame; its pixels are
    // squares of the viewport.
    void Begin(const glm::mat4& viewProjection, glm::ivec2 size);

    // True when the world-space box is certainly hidden behind what was added so far. `span`, when
    // given, gets the smaller side of the box's footprint in buffer pixels (0 when not worked out): an
    // object whose footprint is under two pixels across cannot cover a whole one, so it need not be
    // added.
    bool Hidden(const glm::vec3& boxMin, const glm::vec3& boxMax, float* span = nullptr) const;
    // The same for an object lying within the convex hull of `points` (up to kMaxPoints; a tighter
    // footprint than its box when it is rotated).
    bool Hidden(const glm::vec3* points, size_t count, float* span = nullptr) const;

    // Adds a convex solid given by its world-space corner points (up to kMaxPoints; more, or a solid
    // reaching behind the eye, adds nothing).
    void AddConvex(const glm::vec3* points, size_t count);

    static constexpr size_t kMaxPoints = 32;

    glm::ivec2 size() const { return size_; }
    // The stored depth at a buffer pixel (infinity: nothing in front). For tests.
    float DepthAt(int x, int y) const { return depth_[static_cast<size_t>(y) * size_.x + x]; }

private:
    glm::mat4 viewProjection_{1.0f};
    glm::ivec2 size_{0};
    std::vector<float> depth_;
};

}  // namespace eng
