/*
 * Keeps a world-space, lit and colour-packed copy of each renderer's mesh, so that unchanged
 * objects are not transformed again every frame. Get finds the renderer's entry, compares the
 * stored inputs with the current ones and calls Bake only when they differ. Bake also derives the
 * triangle planes and, for small convex solids, the occluder corners. Sweep advances the frame
 * counter that Get stamps on entries, and frees those left unused.
 */
#include "render/BakeCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/gfx/Mesh.h"
#include "render/GpuResources.h"
#include "render/OcclusionBuffer.h"

namespace eng {

namespace {

constexpr uint64_t kIdleFrames = 120;

uint32_t PackColor(const glm::vec4& c) {
    auto channel = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // Red goes in the lowest byte and alpha in the highest: (1, 0.5, 0, 1) becomes 0xFF0080FF.
    return channel(c.r) | channel(c.g) << 8 | channel(c.b) << 16 | channel(c.a) << 24;
}

// Fills b.occluderPoints when the baked mesh is a closed convex solid with at most
// OcclusionBuffer::kMaxPoints distinct corners: every corner lies behind every triangle's plane, and
// the triangles' area vectors add up to nothing (true of a closed surface only).
void FindOccluderPoints(BakedMesh& b) {
    b.occluderPoints.clear();
    for (const BakedVertex& v : b.vertices) {
        if (std::find(b.occluderPoints.begin(), b.occluderPoints.end(), v.position) != b.occluderPoints.end())
            continue;
        // One more distinct corner than allowed disqualifies the mesh; an empty list means it is
        // no occluder.
        if (b.occluderPoints.size() == OcclusionBuffer::kMaxPoints) {
            b.occluderPoints.clear();
            return;
        }
        b.occluderPoints.push_back(v.position);
    }
    const float extent = glm::length(b.boundsMax - b.boundsMin);
    glm::vec3 areaSum(0.0f);
    float areaTotal = 0.0f;
    bool solid = b.occluderPoints.size() >= 4 && extent > 0.0f;
    for (size_t t = 0; t < b.planes.size() && solid; ++t) {
        const glm::vec3 n(b.planes[t]);
        const float len = glm::length(n);
        areaSum += n;
        areaTotal += len;
        // The normals are not unit length, so the tolerance is scaled by len. That makes it a
        // distance of one ten-thousandth of the mesh's diagonal.
        for (const glm::vec3& p : b.occluderPoints)
            if (glm::dot(n, p) + b.planes[t].w > 1e-4f * len * extent) solid = false;
    }
    // A flat quad passes the plane test, but its normals add up instead of cancelling, so it is
    // rejected here; on a box opposite faces cancel. The sums are complete only if solid held
    // throughout, hence the order of the tests.
    if (!solid || !(areaTotal > 0.0f) || glm::length(areaSum) > 1e-3f * areaTotal) b.occluderPoints.clear();
}

}  // namespace

namespace {
template <class E>
E Fresh(ObjectId id) {
    E e;
    e.renderer = id;
    return e;
}
}  // namespace

// slots_ maps an object index to its entry's position plus one, with 0 for none, so the entry at
// position 0 is stored as 1. Freed positions are reused before entries_ grows.
BakeCache::Entry& BakeCache::EntryFor(ObjectId id) {
    if (id.index >= slots_.size()) slots_.resize(static_cast<size_t>(id.index) + 1, 0);
    uint32_t& slot = slots_[id.index];
    if (slot != 0) {
        Entry& e = entries_[slot - 1];
        if (e.renderer != id) e = Fresh<Entry>(id);  // the slot's earlier renderer is gone
        return e;
    }
    if (!free_.empty()) {
        slot = free_.back() + 1;
        free_.pop_back();
        entries_[slot - 1] = Fresh<Entry>(id);
    } else {
        entries_.push_back(Fresh<Entry>(id));
        slot = static_cast<uint32_t>(entries_.size());
    }
    return entries_[slot - 1];
}

const BakedMesh* BakeCache::Get(const MeshRenderer& r, const glm::mat4& model, const BakeLighting& light) {
    Entry& e = EntryFor(r.instanceId());
    e.lastFrame = frame_;
    // Compares ownership rather than addresses, so a new mesh allocated where a deleted one stood
    // is not mistaken for it.
    const bool sameMesh = !e.mesh.owner_before(r.mesh) && !r.mesh.owner_before(e.mesh) && !e.mesh.expired();
    // The light is compared only for lit materials, as an unlit bake does not depend on it. The
    // matrix has to match bit for bit.
    const bool fresh = sameMesh && e.meshVersion == r.mesh->version && e.color == r.material.color &&
                       e.unlit == r.material.unlit && (e.unlit || e.light == light) &&
                       std::memcmp(&e.model, &model, sizeof(glm::mat4)) == 0;
    if (!fresh) {
        // Worked out before the entry is overwritten below. It requires e.drawable because a
        // failed bake has emptied the index list that Bake would otherwise keep.
        const bool sameTriangles = sameMesh && e.meshVersion == r.mesh->version && e.drawable;
        e.mesh = r.mesh;
        e.meshVersion = r.mesh->version;
        e.color = r.material.color;
        e.unlit = r.material.unlit;
        e.light = light;
        e.model = model;
        Bake(e, *r.mesh, sameTriangles);
        ++bakes_;
    }
    return e.drawable ? &e.baked : nullptr;
}

void BakeCache::Bake(Entry& e, const Mesh& mesh, bool sameTriangles) {
    BakedMesh& b = e.baked;
    b.arenaGeneration = 0;
    e.drawable = mesh.indices.size() >= 3 && IndicesValid(mesh);
    if (!e.drawable) {
        b = BakedMesh{};
        return;
    }
    const std::vector<MeshVertex> src = BuildVertices(mesh, {});
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(e.model));
    b.vertices.resize(src.size());
    // Bounds start inside out, so the first vertex sets both ends.
    b.boundsMin = glm::vec3(std::numeric_limits<float>::max());
    b.boundsMax = glm::vec3(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < src.size(); ++i) {
        const glm::vec3 p = glm::vec3(e.model * glm::vec4(src[i].position, 1.0f));
        glm::vec4 c = e.color * src[i].color;
        if (!e.unlit) {
            const glm::vec3 n = normalMatrix * src[i].normal;
            const float len = glm::length(n);
            // A normal of zero length gets full light, which avoids dividing by zero.
            const float ndl = len > 0.0f ? std::max(glm::dot(n / len, -e.light.direction), 0.0f) : 1.0f;
            c = glm::vec4(glm::vec3(c) * (e.light.ambient + e.light.color * ndl), c.a);
        }
        b.vertices[i] = {p, PackColor(c)};
        b.boundsMin = glm::min(b.boundsMin, p);
        b.boundsMax = glm::max(b.boundsMax, p);
    }
    // A mirroring transform turns clockwise triangles anticlockwise; swap two corners to undo it.
    const bool mirrored = glm::determinant(glm::mat3(e.model)) < 0.0f;
    // A moved or recoloured mesh keeps its indices. A change of mirroring rebuilds them, since the
    // stored winding depends on it.
    if (!sameTriangles || mirrored != e.mirrored) {
        e.mirrored = mirrored;
        // Drops an incomplete last triangle: 7 indices become 6.
        const size_t n = mesh.indices.size() / 3 * 3;
        b.indices.assign(mesh.indices.begin(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(n));
        if (mirrored)
            for (size_t t = 0; t < n; t += 3) std::swap(b.indices[t + 1], b.indices[t + 2]);
    }
    // Left-handed world, clockwise front faces: cross(b - a, c - a) points out of the front.
    b.planes.resize(b.indices.size() / 3);
    for (size_t t = 0; t < b.planes.size(); ++t) {
        const glm::vec3& p0 = b.vertices[b.indices[t * 3]].position;
        const glm::vec3 normal = glm::cross(b.vertices[b.indices[t * 3 + 1]].position - p0,
                                            b.vertices[b.indices[t * 3 + 2]].position - p0);
        b.planes[t] = glm::vec4(normal, -glm::dot(normal, p0));
    }
    FindOccluderPoints(b);
}

void BakeCache::Sweep() {
    ++frame_;
    bakes_ = 0;
    // An entry last used in frame 10 is kept at frame 128, being 118 frames old, and freed at
    // frame 160.
    if (frame_ % 32 != 0) return;  // walking every entry each frame costs more than it frees
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        // Generation 0 marks an entry that is already free; without this test its position would
        // enter free_ twice.
        if (e.renderer.gen == 0 || frame_ - e.lastFrame <= kIdleFrames) continue;
        // Must come before the entry is reset, which wipes the index used here.
        slots_[e.renderer.index] = 0;
        e = Entry{};
        free_.push_back(static_cast<uint32_t>(i));
    }
}

// The three lists refer to each other by position, so they are emptied together.
void BakeCache::Clear() {
    slots_.clear();
    entries_.clear();
    free_.clear();
}

}  // namespace eng
