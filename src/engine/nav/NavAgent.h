#pragma once
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

struct dtCrowdAgent;

namespace eng {

// Walks its object over the navmesh, steered by the crowd (agents avoid each other). Each
// navigation step the object is put on the agent's position (plus baseOffset) and turned towards
// its direction of travel at angularSpeed. Fields may be changed at any time; they are read each
// step. Moving the object's transform by hand places the agent there (like Warp).
class NavAgent : public Component {
public:
    float speed = 3.5f;             // m/s
    float acceleration = 8.0f;      // m/s^2
    float angularSpeed = 120.0f;    // degrees/s
    float stoppingDistance = 0.0f;  // stops (braking ahead when autoBraking) this far from the end
    float radius = 0.3f;
    float height = 1.8f;
    float baseOffset = 0.0f;  // object position above the mesh surface
    bool autoBraking = true;
    bool updatePosition = true;
    bool updateRotation = true;
    // Stops the agent where it is (it brakes with its acceleration); the path is kept and the walk
    // resumes when cleared.
    bool isStopped = false;

    // False, with a warning naming the object, when there is no navmesh or the point is off it.
    // A point on the mesh that cannot be reached still walks as far as it can (pathStatus Partial).
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const { return destination_; }
    void ResetPath();
    // Moves the agent (and object) to the nearest mesh point without walking; clears the path.
    bool Warp(const glm::vec3& position);

    // True until the path to the latest destination has been computed.
    bool pathPending() const;
    bool hasPath() const;
    NavPathStatus pathStatus() const;
    // Path length from the agent to the end of its path; infinity while the path is pending,
    // 0 with no path.
    float remainingDistance() const;
    glm::vec3 velocity() const;
    bool isOnNavMesh() const;

    ~NavAgent() override;
    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

    static constexpr float kUnknownDistance = std::numeric_limits<float>::infinity();

private:
    friend class NavWorld;
    const dtCrowdAgent* crowdAgent() const;
    NavWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    glm::vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool requestPending_ = false;  // asked before the agent was on a mesh
    bool requestFailed_ = false;   // the last SetDestination was refused: not arrived anywhere
    bool warnedPartial_ = false;
    bool warnedOffMesh_ = false;
    uint64_t writtenVersion_ = UINT64_MAX;
    glm::vec3 writtenPosition_{0.0f};
    mutable float cachedRemaining_ = 0.0f;  // path length, valid for one navigation step
    mutable uint64_t cachedAt_ = UINT64_MAX;
    // What the steering speed was worked out from last; while the crowd rests and these hold, the
    // parameters it gives cannot have changed.
    struct SteeringInputs {
        float speed, acceleration, stoppingDistance, radius, height;
        bool autoBraking, isStopped, hasDestination;
        bool operator==(const SteeringInputs&) const = default;
    };
    SteeringInputs steeredFrom_{-1, -1, -1, -1, -1, false, false, false};
    glm::vec4 sentParams_{-1.0f};  // max speed, acceleration, radius, height as last given to the crowd
};

}  // namespace eng
