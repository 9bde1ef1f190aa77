#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/nav/NavCache.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace eng {

class NavAgent;

enum class NavArea {
    Walkable,     // agents walk on its top surfaces (where the slope allows)
    NotWalkable,  // blocks: its footprint is cut out of the mesh
    Ignore,       // left out of the bake (e.g. doors that open)
};

// Marks geometry for the navmesh bake. The geometry is the object's solid box and capsule colliders
// or, when it has none, its MeshRenderer's mesh (in world space). With applyToChildren the children
// count too, unless a child carries its own marker.
class NavWalkable : public Component {
public:
    NavArea area = NavArea::Walkable;
    bool applyToChildren = true;

    bool wantsUpdate() const override { return false; }
    void OnEnable() override;
};

struct NavBakeSettings {
    float cellSize = 0.15f;
    float cellHeight = 0.1f;
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
    float minRegionSize = 1.0f;   // metres; smaller islands are dropped
    // Solid colliders on these layers that carry no marker block as NotWalkable. None by default:
    // only marked geometry counts.
    uint32_t obstacleLayers = 0;
    // How far from the mesh (half extents) a destination or agent position may be and still snap on.
    glm::vec3 searchExtents{1.0f, 2.0f, 1.0f};
    int maxAgents = 64;
};

enum class NavPathStatus { Complete, Partial, Invalid };

// The navmesh and the crowd that steers the agents. Bake() is called by the scene loader after a
// scene is built; if it was not, the first step (or the first destination) bakes on its own once a
// NavWalkable exists. A scene change drops the mesh.
class NavWorld : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Navigation;

    NavWorld();
    ~NavWorld() override;

    NavBakeSettings settings;
    // Keeps baked meshes between runs (the game puts it in the data folder); empty: always bake.
    NavMeshStore store;

    // Rebuilds the mesh from the marked geometry and re-places every agent. False (with a warning)
    // when nothing walkable was found.
    bool Bake();
    bool hasNavMesh() const { return mesh_ != nullptr; }
    int polygonCount() const { return polyCount_; }
    double lastBakeMilliseconds() const { return lastBakeMs_; }
    bool lastBakeFromCache() const { return lastBakeFromCache_; }

    // Nearest point on the mesh within the search extents.
    bool SamplePosition(const glm::vec3& p, glm::vec3& onMesh) const;
    // Straight-line path corners from `from` to `to`; status says whether `to` is reached.
    NavPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                std::vector<glm::vec3>& corners) const;

    void Step(float deltaTime) override;
    void OnSceneUnload() override;

    // Agent plumbing.
    void Register(NavAgent* a);
    void Unregister(NavAgent* a);
    void SourcesChanged();
    void PlaceAgent(NavAgent* a);          // (re)adds the agent at its object's position
    void RequestDestination(NavAgent* a);  // sends the agent's destination to the crowd
    bool EnsureMesh();                     // bakes if there is no mesh yet and a marker appeared since
    dtCrowd* crowd() { return crowd_.get(); }
    // Anything that changes what the crowd steers (an agent placed or removed, a new destination,
    // new parameters) must wake it: a crowd at rest is not stepped.
    void WakeCrowd() { crowdAtRest_ = false; }
    bool crowdAtRest() const { return crowdAtRest_; }
    const dtNavMeshQuery* query() const { return query_.get(); }
    const dtQueryFilter& filter() const;
    int agentCount() const { return static_cast<int>(agents_.size()); }
    uint64_t stepCount() const { return stepCount_; }

private:
    void ClearMesh();
    bool Install(unsigned char* data, int dataSize);  // takes the dtAlloc'd data
    float SteeringSpeed(NavAgent* a);
    bool CrowdSettled() const;

    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<NavAgent*> agents_;
    // A crowd whose every agent stands still, with nothing to plan, comes out of a step exactly as it
    // went in; it is not stepped again until something wakes it.
    bool crowdAtRest_ = false;
    std::vector<float> restPositions_;  // each crowd slot's position before the last step
    int polyCount_ = 0;
    uint64_t stepCount_ = 0;
    double lastBakeMs_ = 0;
    bool lastBakeFromCache_ = false;
    bool autoBake_ = false;  // a marker appeared while there was no mesh
};

}  // namespace eng
