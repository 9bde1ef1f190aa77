#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace eng {

struct Mesh;
class MeshRenderer;

// A vertex already in the world and already lit: all the GPU does is project it.
struct BakedVertex {
    glm::vec3 position;
    uint32_t rgba;  // colour x light, 8 bits a channel, red in the lowest byte
};

// The light every baked colour was computed with.
struct BakeLighting {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // normalised, the way the light travels
    glm::vec3 color{1.0f};
    glm::vec3 ambient{0.0f};
    bool operator==(const BakeLighting&) const = default;
};

// One renderer's mesh in the world, as last baked.
struct BakedMesh {
    std::vector<BakedVertex> vertices;
    std::vector<uint32_t> indices;  // front faces clockwise on screen, mirrored models included
    std::vector<glm::vec4> planes;  // per triangle (n, d): its front is seen from p when dot(n, p) + d > 0
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};  // of the vertices, world space
    // Its distinct corner points in the world when the mesh is a closed convex solid with few corners
    // (a box, a slab): such a mesh hides what is behind its silhouette. Empty otherwise.
    std::vector<glm::vec3> occluderPoints;
    // Where the renderer's vertex buffer holds these vertices: valid while `arenaGeneration` is the
    // buffer's (0 after every bake).
    mutable uint64_t arenaGeneration = 0;
    mutable uint32_t arenaOffset = 0;
};

// Opaque renderers are drawn from world-space, pre-lit copies of their meshes merged into one buffer,
// which costs the GPU (above all a software one) far less per object than instancing. A copy is made
// again only when its renderer's transform, mesh, colour or the light changes, so static furniture
// costs nothing per frame but the copy into the frame's buffer.
class BakeCache {
public:
    // The renderer's mesh placed by `model` and lit by `light`; nullptr when the mesh has no triangles
    // or names vertices it does not have.
    const BakedMesh* Get(const MeshRenderer& renderer, const glm::mat4& model, const BakeLighting& light);
    // Ends a frame: forgets renderers unused for a while (gone, hidden or now drawn another way).
    void Sweep();
    void Clear();

    size_t size() const { return entries_.size() - free_.size(); }
    int bakesThisFrame() const { return bakes_; }

private:
    struct Entry {
        ObjectId renderer;  // gen 0: free
        std::weak_ptr<Mesh> mesh;
        uint64_t meshVersion = 0;
        glm::mat4 model{0.0f};
        glm::vec4 color{0.0f};
        bool unlit = false;
        BakeLighting light;
        bool drawable = false;
        bool mirrored = false;
        uint64_t lastFrame = 0;
        BakedMesh baked;
    };
    // `sameTriangles`: the entry's mesh and version are unchanged, so only the vertices need redoing
    // (unless the mirroring changed).
    static void Bake(Entry& e, const Mesh& mesh, bool sameTriangles);

    Entry& EntryFor(ObjectId renderer);

    // Found by the renderer's registry slot: slots_[index] is 1 + the entry's place, or 0. The deque
    // keeps entries where they are while others are added.
    std::vector<uint32_t> slots_;
    std::deque<Entry> entries_;
    std::vector<uint32_t> free_;
    uint64_t frame_ = 0;
    int bakes_ = 0;
};

}  // namespace eng
