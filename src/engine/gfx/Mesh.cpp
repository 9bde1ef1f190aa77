/*
 * Computes a mesh's bounding box, finds blend shapes by name and keeps a renderer's blend-shape
 * weights, which read as 0 until set.
 */
#include "engine/gfx/Mesh.h"

#include <algorithm>

namespace eng {

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    boundsMin = boundsMax = positions[0];
    for (const auto& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

int Mesh::BlendShapeIndex(const std::string& shapeName) const {
    for (size_t i = 0; i < blendShapes.size(); ++i)
        if (blendShapes[i].name == shapeName) return static_cast<int>(i);
    return -1;
}

float MeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= weights_.size()) return 0.0f;
    return weights_[index];
}

void MeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || !mesh || static_cast<size_t>(index) >= mesh->blendShapes.size()) return;
    // Grows to the mesh's full shape count on the first valid set and never shrinks here.
    if (weights_.size() < mesh->blendShapes.size()) weights_.resize(mesh->blendShapes.size(), 0.0f);
    weights_[index] = std::clamp(weight, 0.0f, 100.0f);
}

bool MeshRenderer::hasActiveBlend() const {
    return std::any_of(weights_.begin(), weights_.end(), [](float w) { return w != 0.0f; });
}

}  // namespace eng
