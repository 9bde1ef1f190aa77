#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace eng {

// A morph target: per-vertex offsets applied by weight (0..100).
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltaPositions;  // same length as Mesh::positions
    std::vector<glm::vec3> deltaNormals;    // empty or same length
};

// Triangle mesh in object space. Procedural content builds these; the renderer uploads them once
// and again only when `version` changes.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> colors;  // optional per-vertex tint, multiplied with the material colour
    std::vector<uint32_t> indices;  // triangles
    std::vector<BlendShape> blendShapes;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    uint64_t version = 1;

    void RecalculateBounds();
    int BlendShapeIndex(const std::string& shapeName) const;
};
using MeshRef = std::shared_ptr<Mesh>;

struct Material {
    std::string name;
    glm::vec4 color{1.0f};     // rgba in 0..1; alpha < 1 is drawn blended when `transparent`
    bool transparent = false;  // blended, drawn after opaque geometry, no depth write
    bool unlit = false;
};

// Draws a mesh with the object's world transform. Blend-shape weights run 0..100 as in the editor.
class MeshRenderer : public Component {
public:
    MeshRef mesh;
    Material material;
    bool outline = false;  // drawn with the highlight outline (interaction target)

    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);
    const std::vector<float>& blendShapeWeights() const { return weights_; }
    bool hasActiveBlend() const;
    bool wantsUpdate() const override { return false; }

private:
    std::vector<float> weights_;
};

}  // namespace eng
