/*
 * Bakes the scene's marked geometry into a Detour navmesh and answers nearest-point and path
 * queries on it. A bake gathers triangles tagged with an area, hashes them together with the
 * settings, and then either installs a stored mesh found under that key or runs the Recast stages
 * and stores the result. Both routes end in Install, which sets up mesh, query and crowd together
 * and places the registered agents. Query and crowd point into the mesh, so they are released
 * before it. A marker enabled while there is no mesh sets autoBake_, which EnsureMesh turns into a
 * single bake.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <spdlog/spdlog.h>

#include "engine/gfx/Mesh.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCache.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"

namespace eng {

namespace {

// Bake sets this on walkable polygons, and Install makes both the query filter and the crowd's
// filter require it. A polygon without it is invisible to paths and agents.
constexpr unsigned short kWalkFlag = 1;

// Triangles for the bake, with one area per triangle.
struct BakeGeometry {
    // Three floats per vertex, three indices per triangle and one area per triangle. AddTriangle
    // appends to tris and areas together, so areas.size() is also the triangle count.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    float cosSlope = 0.7f;

    int AddVertex(const glm::vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return static_cast<int>(verts.size() / 3 - 1);
    }
    glm::vec3 Vertex(int i) const { return {verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]}; }

    // `facing` orients the triangle (its normal agrees with it); walkable needs an upward, gentle normal.
    void AddTriangle(int a, int b, int c, const glm::vec3& facing, bool walkable) {
        const glm::vec3 va = Vertex(a), vb = Vertex(b), vc = Vertex(c);
        // Recast's normal is (b - a) x (c - a).
        glm::vec3 n = glm::cross(vb - va, vc - va);
        const float len = glm::length(n);
        // A triangle without area has no normal to judge it by. The comparison is negated so that
        // a NaN length is dropped too. The vertices stay in the list and still count towards the
        // bounds.
        if (!(len > 1e-12f)) return;
        // Swapping two corners reverses the winding, and n is negated along with it so that it
        // stays the normal of the triangle as stored.
        if (glm::dot(n, facing) < 0.0f) {
            std::swap(b, c);
            n = -n;
        }
        tris.insert(tris.end(), {a, b, c});
        // n.y / len is the cosine of the slope, so larger means flatter. With a 45 degree limit
        // (0.707) a 30 degree ramp gives 0.866 and is walkable, while a 60 degree one gives 0.5
        // and is not. Faces that fail are still added, with the null area, so that they stand in
        // the way as solid matter.
        areas.push_back(walkable && n.y / len > cosSlope ? RC_WALKABLE_AREA : RC_NULL_AREA);
    }

    // An oriented box given by the world positions of its local corners.
    void AddBox(const Transform& t, const glm::vec3& center, const glm::vec3& half, bool walkable) {
        int idx[8];
        glm::vec3 corner[8];
        // Bits 0, 1 and 2 of i pick the sign of x, y and z, so corner 5 (binary 101) is +x, -y,
        // +z. The face table depends on this numbering: {0, 1, 3, 2} are the corners with bit 2
        // clear, which is the -z face, listed in order around its edge.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
            corner[i] = t.TransformPoint(center + s * half);
            idx[i] = AddVertex(corner[i]);
        }
        const glm::vec3 mid = t.TransformPoint(center);
        // Faces as corner quads; each is split in two and oriented away from the middle.
        static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                        {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& f : faces) {
            // Taken from the transformed corners, so it points outwards even when the transform
            // mirrors the box, where a fixed winding would turn the faces inside out.
            const glm::vec3 out = (corner[f[0]] + corner[f[1]] + corner[f[2]] + corner[f[3]]) * 0.25f - mid;
            AddTriangle(idx[f[0]], idx[f[1]], idx[f[2]], out, walkable);
            AddTriangle(idx[f[0]], idx[f[2]], idx[f[3]], out, walkable);
        }
    }

    void AddMesh(const Transform& t, const Mesh& m, bool walkable) {
        const glm::mat4& world = t.localToWorld();
        // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
        // Their length does not matter, because AddTriangle uses only the sign of a dot product
        // with them.
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(world)));
        // The mesh's vertices go after those already gathered, so its index i becomes base + i.
        const int base = static_cast<int>(verts.size() / 3);
        for (const glm::vec3& p : m.positions) AddVertex(glm::vec3(world * glm::vec4(p, 1.0f)));
        const bool hasNormals = m.normals.size() == m.positions.size();
        const size_t n = m.positions.size();
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
            // A triangle with an index past the vertex list is left out and the rest of the mesh
            // still counts. The loop condition drops an incomplete triple at the end in the same
            // way.
            if (a >= n || b >= n || c >= n) continue;
            // Without normals a mesh is taken as two-sided: floors count whichever way they wind.
            glm::vec3 facing(0.0f, 1.0f, 0.0f);
            if (hasNormals)
                facing = normalMat * (m.normals[a] + m.normals[b] + m.normals[c]);
            else {
                const glm::vec3 g = glm::cross(Vertex(base + int(b)) - Vertex(base + int(a)),
                                               Vertex(base + int(c)) - Vertex(base + int(a)));
                facing = g.y >= 0.0f ? g : -g;
            }
            AddTriangle(base + int(a), base + int(b), base + int(c), facing, walkable);
        }
    }
};

// The marker that governs an object: its own, else the nearest ancestor's that applies to children.
const NavWalkable* MarkerFor(GameObject* go) {
    if (auto* own = go->GetComponent<NavWalkable>(); own && own->enabled()) return own;
    // The walk ends at the first enabled marker, whichever way it answers: a near ancestor with
    // applyToChildren off shields the object from markers further up. Disabled markers are passed
    // over as if absent.
    for (Transform* t = go->transform().parent(); t; t = t->parent())
        if (auto* m = t->gameObject()->GetComponent<NavWalkable>(); m && m->enabled())
            return m->applyToChildren ? m : nullptr;
    return nullptr;
}

// Adds the object's solid colliders; false when it has none that count.
bool AddColliders(BakeGeometry& g, GameObject* go, bool walkable) {
    bool any = false;
    for (Collider* c : go->GetComponents<Collider>()) {
        // A CharacterMover is a Collider as well, and a character that happens to stand in the
        // scene must not be baked in as an obstacle.
        if (!c->enabled() || c->isTrigger() || dynamic_cast<CharacterMover*>(c)) continue;
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            const glm::vec3 s = box->size();
            if (!(s.x > 0 && s.y > 0 && s.z > 0)) continue;
            g.AddBox(go->transform(), box->center(), s * 0.5f, walkable);
            any = true;
        } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
            if (!(cap->radius() > 0)) continue;
            glm::vec3 half(cap->radius());
            // The direction is used as an axis index. With radius 0.3, height 1.8 and direction 1
            // the half extents become 0.3, 0.9, 0.3. The maximum covers a height below twice the
            // radius, where the capsule is just a sphere.
            half[cap->direction()] = std::max(cap->radius(), cap->height() * 0.5f);
            g.AddBox(go->transform(), cap->center(), half, walkable);  // its bounding box is near enough
            any = true;
        }
    }
    return any;
}

// The free function is part of the type, so each Recast object is released on whichever return
// leaves Bake.
template <class T, void (*Free)(T*)>
struct RcDeleter {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using RcPtr = std::unique_ptr<T, RcDeleter<T, Free>>;

}  // namespace

void NavWalkable::OnEnable() {
    if (Engine* e = Engine::TryGet()) e->GetSystem<NavWorld>().SourcesChanged();
}

NavWorld::NavWorld()
    : mesh_(nullptr, dtFreeNavMesh),
      query_(nullptr, dtFreeNavMeshQuery),
      crowd_(nullptr, dtFreeCrowd),
      filter_(std::make_unique<dtQueryFilter>()) {}

NavWorld::~NavWorld() {
    // The agents are not owned here and may live on, so they must not keep a pointer to this world
    // or a slot in its crowd.
    for (NavAgent* a : agents_) {
        a->world_ = nullptr;
        a->crowdIndex_ = -1;
    }
    crowd_.reset();
    query_.reset();
    mesh_.reset();
}

const dtQueryFilter& NavWorld::filter() const {
    return *filter_;
}

void NavWorld::SourcesChanged() {
    // Only a request is noted, so many markers enabled in a row cost one bake. While a mesh exists
    // the call does nothing, and the new marker counts from the next Bake.
    if (!mesh_) autoBake_ = true;
}

bool NavWorld::EnsureMesh() {
    if (!mesh_ && autoBake_) Bake();
    return mesh_ != nullptr;
}

void NavWorld::ClearMesh() {
    // Slot numbers mean nothing once their crowd is gone. The agents themselves stay registered,
    // which lets Install place them again on the next mesh.
    for (NavAgent* a : agents_) a->crowdIndex_ = -1;
    crowdAtRest_ = false;
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    polyCount_ = 0;
}

void NavWorld::OnSceneUnload() {
    ClearMesh();
    // ClearMesh leaves this request standing, so it is withdrawn here; otherwise a marker of the
    // scene being unloaded could still trigger a bake.
    autoBake_ = false;
}

bool NavWorld::Bake() {
    const auto t0 = std::chrono::steady_clock::now();
    // Cleared before the work starts, so a failed bake is not repeated by every later EnsureMesh;
    // the next enabled marker asks again. The old mesh is dropped at once too, so a failure leaves
    // no mesh at all.
    autoBake_ = false;
    ClearMesh();
    const NavBakeSettings& s = settings;

    BakeGeometry g;
    // The angle is kept below 90 degrees so that the cosine stays above zero and a vertical wall
    // can't pass as walkable.
    g.cosSlope = std::cos(glm::radians(std::clamp(s.agentMaxSlope, 0.0f, 89.9f)));
    bool anyWalkable = false;
    if (Engine* e = Engine::TryGet()) {
        for (auto& up : e->scene().objects()) {
            GameObject* go = up.get();
            if (!go || go->destroyPending() || !go->activeInHierarchy()) continue;
            // A marker takes precedence over the layer mask. Without one, an object counts only if
            // its layer's bit is set in obstacleLayers, and then as an obstacle. Masking the layer
            // with 31 keeps the shift within the 32 bits.
            const NavWalkable* mark = MarkerFor(go);
            NavArea area;
            if (mark) {
                area = mark->area;
            } else if ((s.obstacleLayers >> (go->layer() & 31)) & 1u) {
                area = NavArea::NotWalkable;
            } else {
                continue;
            }
            if (area == NavArea::Ignore) continue;
            const bool walkable = area == NavArea::Walkable;
            const size_t before = g.areas.size();
            // The colliders are tried first, and the render mesh stands in only for a marked
            // object. One taken in by its layer alone contributes colliders or nothing.
            if (!AddColliders(g, go, walkable) && mark) {
                if (auto* mr = go->GetComponent<MeshRenderer>(); mr && mr->mesh)
                    g.AddMesh(go->transform(), *mr->mesh, walkable);
            }
            // Looks at the areas this object just added rather than at its marker, because a
            // walkable object whose faces are all too steep gives agents nothing to stand on.
            for (size_t i = before; i < g.areas.size(); ++i) anyWalkable |= g.areas[i] == RC_WALKABLE_AREA;
        }
    }
    // Each return below goes through this, so the recorded time also covers failed bakes and those
    // served from the store.
    auto finish = [&](bool ok) {
        lastBakeMs_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        return ok;
    };
    if (!anyWalkable) {
        spdlog::warn("navmesh: nothing in the scene is marked walkable; agents cannot move");
        return finish(false);
    }

    // Zeroed because its raw bytes go into the key: a field left unset would change the key from
    // run to run.
    rcConfig cfg{};
    cfg.cs = std::max(0.01f, s.cellSize);
    cfg.ch = std::max(0.01f, s.cellHeight);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Metres become whole cells, rounded to the strict side: height and radius up, climb down. A
    // radius of 0.4 with 0.15 cells is 2.67 and becomes 3, and a climb of 0.35 with 0.1 cells is
    // 3.5 and becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // An area in cells: a size of 1 m with 0.15 m cells gives 1 / 0.0225 = 44.4, cut to 44. The
    // merge limit below is a fixed cell count instead, so its real area grows with the cell size.
    cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch * 1.0f;
    const int nverts = static_cast<int>(g.verts.size() / 3);
    const int ntris = static_cast<int>(g.areas.size());
    rcCalcBounds(g.verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Bounds the memory and time of the grid. At 0.15 m per cell, 4096 cells are about 614 m along
    // one side.
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > 4096 || cfg.height > 4096) {
        spdlog::warn("navmesh: walkable area of {} x {} cells cannot be baked", cfg.width, cfg.height);
        return finish(false);
    }

    // Everything the bake reads: its parameters, then the geometry with its areas.
    uint64_t key = 0;
    std::string entry;
    if (store.read || store.write) {
        key = NavCache::Hash(&cfg, sizeof cfg);
        // cfg holds these only as whole cells, but their exact values are written into the mesh
        // data further down. Two radii that round to the same cell count therefore need different
        // keys.
        const float agent[] = {s.agentRadius, s.agentHeight, s.agentMaxClimb};
        key = NavCache::Hash(agent, sizeof agent, key);
        key = NavCache::Hash(g.verts.data(), g.verts.size() * sizeof(float), key);
        key = NavCache::Hash(g.tris.data(), g.tris.size() * sizeof(int), key);
        key = NavCache::Hash(g.areas.data(), g.areas.size(), key);
        entry = NavCache::EntryName(key);
    }
    lastBakeFromCache_ = false;
    if (store.read) {
        if (std::optional<std::string> file = store.read(entry)) {
            unsigned char* cached = nullptr;
            int cachedSize = 0;
            std::string why;
            // Neither a refused file nor a failed Install ends the bake. Control falls through to
            // the full build, whose result is written under the same entry name if the store can
            // write.
            if (!NavCache::Decode(*file, key, cached, cachedSize, why))
                spdlog::warn("navmesh: the cached mesh {} is not used ({}); baking", entry, why);
            else if (Install(cached, cachedSize)) {
                lastBakeFromCache_ = true;
                return finish(true);
            }
        }
    }

    rcContext ctx(false);
    RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Each stage reads what the one before it produced, so the chain stops at the first failure.
    bool ok = solid && chf && cset && pmesh && dmesh &&
              rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), g.areas.data(), ntris, *solid,
                                   cfg.walkableClimb);
    if (ok) {
        // The order matters. The first filter can make spans walkable again, such as a low kerb
        // beside a floor, so it has to run before the two that take walkability away at ledges and
        // under low ceilings.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        // Erosion pulls the area back from walls by the agent's radius, so that paths can be
        // planned for a point. It has to come before the distance field and regions, which are
        // built from what is left.
        ok =
            rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
            rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
            rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
            rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
            rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    if (!ok || pmesh->npolys == 0) {
        spdlog::warn("navmesh: the walkable geometry leaves no area an agent of radius {} fits on",
                     s.agentRadius);
        return finish(false);
    }
    // Polygons store 16-bit vertex indices, and 0xffff marks an unused corner.
    if (pmesh->nverts >= 0xffff) {
        spdlog::warn("navmesh: {} vertices is more than one mesh holds; use a coarser cell size",
                     pmesh->nverts);
        return finish(false);
    }
    // Recast leaves these flags for its caller to fill in. Left at zero, they would make the
    // filters reject the whole mesh.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in metres, unlike the cell counts of the same name in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) {
        spdlog::warn("navmesh: building the mesh data failed");
        return finish(false);
    }
    // Written before Install, because from then on the mesh owns the buffer and Detour fills in
    // its links in place.
    if (store.write) store.write(entry, NavCache::Encode(key, data, dataSize));
    return finish(Install(data, dataSize));
}

bool NavWorld::Install(unsigned char* data, int dataSize) {
    const NavBakeSettings& s = settings;
    mesh_.reset(dtAllocNavMesh());
    if (!mesh_ || dtStatusFailed(mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        if (!mesh_) dtFree(data);
        mesh_.reset();
        spdlog::warn("navmesh: the mesh could not be set up");
        return false;
    }
    query_.reset(dtAllocNavMeshQuery());
    crowd_.reset(dtAllocCrowd());
    crowdAtRest_ = false;
    if (!query_ || dtStatusFailed(query_->init(mesh_.get(), 4096)) || !crowd_ ||
        !crowd_->init(std::max(1, s.maxAgents), 1.0f, mesh_.get())) {
        // Takes down whatever was already created, so outside this function a mesh comes with a
        // working query and crowd.
        ClearMesh();
        spdlog::warn("navmesh: the path query could not be set up");
        return false;
    }
    filter_->setIncludeFlags(kWalkFlag);
    crowd_->getEditableFilter(0)->setIncludeFlags(kWalkFlag);
    dtObstacleAvoidanceParams oa;
    // Starts from the crowd's current parameters so that the fields not set here keep their
    // values.
    std::memcpy(&oa, crowd_->getObstacleAvoidanceParams(0), sizeof(oa));
    oa.velBias = 0.5f;
    oa.adaptiveDivs = 5;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 2;
    crowd_->setObstacleAvoidanceParams(0, &oa);
    // The data passed to init makes a mesh of one tile, so tile 0 holds every polygon. The cast
    // selects the const getTile, the overload that is public.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_.get())->getTile(0);
    polyCount_ = tile && tile->header ? tile->header->polyCount : 0;

    // Comes last because the agents are added to the crowd just created; their old slots went with
    // the previous one.
    for (NavAgent* a : agents_) PlaceAgent(a);
    return true;
}

bool NavWorld::SamplePosition(const glm::vec3& p, glm::vec3& onMesh) const {
    if (!query_) return false;
    dtPolyRef ref = 0;
    float nearest[3];
    const float ext[3] = {settings.searchExtents.x, settings.searchExtents.y, settings.searchExtents.z};
    const float c[3] = {p.x, p.y, p.z};
    // Detour reports success even when nothing lies within the extents, leaving the reference at
    // 0, so both are tested. onMesh is written only on success.
    if (dtStatusFailed(query_->findNearestPoly(c, ext, filter_.get(), &ref, nearest)) || !ref) return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

NavPathStatus NavWorld::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                      std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (!query_) return NavPathStatus::Invalid;
    const float ext[3] = {settings.searchExtents.x, settings.searchExtents.y, settings.searchExtents.z};
    const float a[3] = {from.x, from.y, from.z}, b[3] = {to.x, to.y, to.z};
    dtPolyRef ra = 0, rb = 0;
    float pa[3], pb[3];
    // The status needs no test here: the references start at 0 and stay there when no polygon is
    // found.
    query_->findNearestPoly(a, ext, filter_.get(), &ra, pa);
    query_->findNearestPoly(b, ext, filter_.get(), &rb, pb);
    if (!ra || !rb) return NavPathStatus::Invalid;
    constexpr int kMaxPolys = 512;
    dtPolyRef path[kMaxPolys];
    int npath = 0;
    const dtStatus st = query_->findPath(ra, rb, pa, pb, filter_.get(), path, &npath, kMaxPolys);
    if (dtStatusFailed(st) || npath == 0) return NavPathStatus::Invalid;
    float end[3];
    dtVcopy(end, pb);
    // If the goal can't be reached, findPath leads to the reachable polygon it judged nearest, and
    // a route longer than the buffer is cut short. In both cases the last polygon is not the
    // goal's, and the end point moves to the spot on that polygon closest to the target, so the
    // corners stay within the path.
    const bool partial = path[npath - 1] != rb;
    if (partial) query_->closestPointOnPoly(path[npath - 1], pb, end, nullptr);
    constexpr int kMaxCorners = 256;
    float pts[kMaxCorners * 3];
    int n = 0;
    query_->findStraightPath(pa, end, path, npath, pts, nullptr, nullptr, &n, kMaxCorners);
    for (int i = 0; i < n; ++i) corners.emplace_back(pts[3 * i], pts[3 * i + 1], pts[3 * i + 2]);
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

}  // namespace eng
