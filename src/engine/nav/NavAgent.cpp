#include "engine/nav/NavAgent.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <spdlog/spdlog.h>

#include "engine/tween/Tween.h"

namespace eng {

namespace {

glm::vec3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

bool Pending(const dtCrowdAgent* ag) {
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Distance along the agent's steering corners; exact when the path end is among them.
float CornerDistance(const dtCrowdAgent* ag, bool& exact) {
    exact = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (ag->ncorners == 0) return glm::distance(V(ag->npos), V(ag->corridor.getTarget()));
    float d = 0.0f;
    glm::vec3 prev = V(ag->npos);
    for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec3 c = V(&ag->cornerVerts[3 * i]);
        d += glm::distance(prev, c);
        prev = c;
    }
    return d;
}

float PathDistance(const dtCrowdAgent* ag, const dtNavMeshQuery* q) {
    bool exact;
    const float near = CornerDistance(ag, exact);
    if (exact || !q) return near;
    constexpr int kMax = 256;
    float pts[kMax * 3];
    int n = 0;
    q->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                        ag->corridor.getPathCount(), pts, nullptr, nullptr, &n, kMax);
    float d = 0.0f;
    for (int i = 1; i < n; ++i) d += glm::distance(V(&pts[3 * (i - 1)]), V(&pts[3 * i]));
    return std::max(d, near);
}

float WrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0) a += 360.0f;
    return a - 180.0f;
}

std::string Fmt(const glm::vec3& p) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

}  // namespace

// ---- NavAgent ----

NavAgent::~NavAgent() {
    if (world_) world_->Unregister(this);
}

void NavAgent::OnEnable() {
    if (Engine* e = Engine::TryGet()) e->GetSystem<NavWorld>().Register(this);
}

void NavAgent::OnDisable() {
    hasDestination_ = false;
    if (world_) world_->Unregister(this);
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    // Refused requests leave the agent "not arrived" (remainingDistance infinite) until the next
    // request succeeds or the path is reset, so an arrival check never mistakes a failure for arrival.
    requestFailed_ = true;
    if (!world_) {
        spdlog::warn("NavAgent on '{}': not active, destination {} ignored", name(), Fmt(target));
        return false;
    }
    if (!world_->EnsureMesh()) {
        spdlog::warn("NavAgent on '{}': there is no navmesh, destination {} ignored", name(), Fmt(target));
        return false;
    }
    glm::vec3 onMesh;
    if (!world_->SamplePosition(target, onMesh)) {
        spdlog::warn("NavAgent on '{}': destination {} is off the navmesh", name(), Fmt(target));
        return false;
    }
    destination_ = onMesh;
    hasDestination_ = true;
    requestFailed_ = false;
    warnedPartial_ = false;
    if (crowdIndex_ < 0) world_->PlaceAgent(this);  // also sends the request once placed
    if (crowdIndex_ < 0) {
        spdlog::warn("NavAgent on '{}': the agent is not on the navmesh, destination {} kept for later",
                     name(), Fmt(target));
        return false;
    }
    world_->RequestDestination(this);
    return true;
}

void NavAgent::ResetPath() {
    hasDestination_ = false;
    requestFailed_ = false;
    cachedAt_ = UINT64_MAX;
    if (world_ && crowdIndex_ >= 0) {
        world_->crowd()->resetMoveTarget(crowdIndex_);
        world_->WakeCrowd();
    }
}

bool NavAgent::Warp(const glm::vec3& position) {
    glm::vec3 onMesh;
    if (!world_ || !world_->EnsureMesh() || !world_->SamplePosition(position, onMesh)) {
        spdlog::warn("NavAgent on '{}': cannot warp to {}, it is off the navmesh", name(), Fmt(position));
        return false;
    }
    hasDestination_ = false;
    transform().SetPosition(onMesh + glm::vec3(0.0f, baseOffset, 0.0f));
    world_->PlaceAgent(this);
    return crowdIndex_ >= 0;
}

const dtCrowdAgent* NavAgent::crowdAgent() const {
    if (!world_ || crowdIndex_ < 0 || !world_->crowd()) return nullptr;
    return world_->crowd()->getAgent(crowdIndex_);
}

bool NavAgent::pathPending() const {
    if (!hasDestination_) return false;
    const dtCrowdAgent* ag = crowdAgent();
    return ag ? Pending(ag) : requestPending_;
}

bool NavAgent::hasPath() const {
    const dtCrowdAgent* ag = crowdAgent();
    return hasDestination_ && ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

NavPathStatus NavAgent::pathStatus() const {
    if (requestFailed_) return NavPathStatus::Invalid;
    if (!hasDestination_) return NavPathStatus::Complete;
    const dtCrowdAgent* ag = crowdAgent();
    if (!ag || ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return NavPathStatus::Invalid;
    return ag->partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

float NavAgent::remainingDistance() const {
    if (requestFailed_) return kUnknownDistance;
    if (!hasDestination_) return 0.0f;
    const dtCrowdAgent* ag = crowdAgent();
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return kUnknownDistance;
    // Callers ask every frame; the path only changes in the navigation step.
    if (cachedAt_ != world_->stepCount()) {
        cachedRemaining_ = PathDistance(ag, world_->query());
        cachedAt_ = world_->stepCount();
    }
    return cachedRemaining_;
}

glm::vec3 NavAgent::velocity() const {
    const dtCrowdAgent* ag = crowdAgent();
    return ag ? V(ag->vel) : glm::vec3(0.0f);
}

bool NavAgent::isOnNavMesh() const {
    const dtCrowdAgent* ag = crowdAgent();
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

// ---- NavWorld: agents ----

void NavWorld::Register(NavAgent* a) {
    if (a->world_ == this) return;
    a->world_ = this;
    a->crowdIndex_ = -1;
    agents_.push_back(a);
    if (crowd_) PlaceAgent(a);
}

void NavWorld::Unregister(NavAgent* a) {
    if (a->world_ != this) return;
    if (crowd_ && a->crowdIndex_ >= 0) crowd_->removeAgent(a->crowdIndex_);
    crowdAtRest_ = false;
    a->crowdIndex_ = -1;
    a->world_ = nullptr;
    std::erase(agents_, a);
}

static dtCrowdAgentParams ParamsFor(const NavAgent& a, float maxSpeed) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.05f, a.radius);
    p.height = std::max(0.1f, a.height);
    p.maxAcceleration = std::max(0.01f, a.acceleration);
    p.maxSpeed = std::max(0.0f, maxSpeed);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Avoidance samples velocities up to the max speed; a standing agent has none to sample.
    if (p.maxSpeed > 1e-3f) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
}

void NavWorld::PlaceAgent(NavAgent* a) {
    if (!crowd_) return;
    crowdAtRest_ = false;
    if (a->crowdIndex_ >= 0) crowd_->removeAgent(a->crowdIndex_);
    a->crowdIndex_ = -1;
    Transform& t = a->transform();
    glm::vec3 onMesh;
    if (!SamplePosition(t.position() - glm::vec3(0.0f, a->baseOffset, 0.0f), onMesh)) {
        if (!a->warnedOffMesh_)
            spdlog::warn("NavAgent on '{}': {} is not on the navmesh", a->name(), Fmt(t.position()));
        a->warnedOffMesh_ = true;
        return;
    }
    const dtCrowdAgentParams p = ParamsFor(*a, a->speed);
    const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
    const int idx = crowd_->addAgent(pos, &p);
    if (idx < 0) {
        if (!a->warnedOffMesh_)
            spdlog::warn("NavAgent on '{}': the crowd is full ({} agents)", a->name(), settings.maxAgents);
        a->warnedOffMesh_ = true;
        return;
    }
    a->warnedOffMesh_ = false;
    a->crowdIndex_ = idx;
    a->cachedAt_ = UINT64_MAX;
    a->sentParams_ = {p.maxSpeed, p.maxAcceleration, p.radius, p.height};
    a->writtenVersion_ = t.version();
    a->writtenPosition_ = t.position();
    if (a->hasDestination_) RequestDestination(a);
}

void NavWorld::RequestDestination(NavAgent* a) {
    crowdAtRest_ = false;
    a->requestPending_ = false;
    a->cachedAt_ = UINT64_MAX;
    if (!crowd_ || a->crowdIndex_ < 0) {
        a->requestPending_ = a->hasDestination_;
        return;
    }
    const float ext[3] = {settings.searchExtents.x, settings.searchExtents.y, settings.searchExtents.z};
    const float c[3] = {a->destination_.x, a->destination_.y, a->destination_.z};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(c, ext, filter_.get(), &ref, nearest)) || !ref ||
        !crowd_->requestMoveTarget(a->crowdIndex_, ref, nearest)) {
        a->hasDestination_ = false;
        spdlog::warn("NavAgent on '{}': destination {} is off the navmesh", a->name(), Fmt(a->destination_));
    }
}

// Max speed for this step: zero when stopped or arrived, and a braking curve near the end.
float NavWorld::SteeringSpeed(NavAgent* a) {
    const float top = std::max(0.0f, a->speed);
    if (a->isStopped) return 0.0f;
    if (!a->hasDestination_) return top;
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return top;
    const float accel = std::max(0.01f, a->acceleration);
    const float stop = std::max(0.0f, a->stoppingDistance);
    const float brake = a->autoBraking ? top * top / (2.0f * accel) : 0.0f;
    bool exact;
    float rem = CornerDistance(ag, exact);
    if (rem > stop + brake) return top;  // a lower bound already clear of the end
    if (!exact) rem = PathDistance(ag, query_.get());
    if (rem <= stop) return 0.0f;
    // The curve aims a little inside the stopping distance: aimed at it exactly, the speed falls with
    // the distance left and the agent creeps towards the line for ever (0.500005 m of 0.5), so an
    // arrival test of "remaining distance at most the stopping distance" never passes.
    constexpr float kPastTheLine = 0.02f;
    return a->autoBraking ? std::min(top, std::sqrt(2.0f * accel * (rem - stop + kPastTheLine))) : top;
}

// True when the step just taken left every agent where it was, with no velocity and nothing pending: walking, and either without a target or with a complete path to it (a partial path is
// re-planned now and then). Stepping such a crowd again changes nothing but its timers.
bool NavWorld::CrowdSettled() const {
    for (int i = 0; i < crowd_->getAgentCount(); ++i) {
        const dtCrowdAgent* ag = crowd_->getAgent(i);
        if (!ag->active) continue;
        if (ag->state != DT_CROWDAGENT_STATE_WALKING || ag->targetReplan) return false;
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            if (ag->corridor.getLastPoly() != ag->targetRef) return false;
        } else if (ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED) {
            return false;
        }
        // The step sets a velocity under 0.1 mm/s to zero, so a standing agent may still be asked
        // for a sliver of one (separation from a neighbour); it is the position that must hold.
        for (int k = 0; k < 3; ++k)
            if (ag->vel[k] != 0.0f || ag->npos[k] != restPositions_[static_cast<size_t>(i) * 3 + static_cast<size_t>(k)])
                return false;
    }
    return true;
}

void NavWorld::Step(float dt) {
    ++stepCount_;
    EnsureMesh();
    if (!crowd_) return;
    for (NavAgent* a : agents_) {
        if (a->crowdIndex_ < 0) {
            PlaceAgent(a);
            if (a->crowdIndex_ < 0) continue;
        }
        const Transform& t = a->transform();
        // Moved by hand since our last write: the agent goes there.
        if (a->updatePosition && t.version() != a->writtenVersion_ &&
            glm::distance(t.position(), a->writtenPosition_) > 1e-3f) {
            PlaceAgent(a);
            if (a->crowdIndex_ < 0) continue;
        }
        const NavAgent::SteeringInputs inputs{a->speed,  a->acceleration, a->stoppingDistance, a->radius,
                                              a->height, a->autoBraking,  a->isStopped,        a->hasDestination_};
        if (crowdAtRest_ && inputs == a->steeredFrom_) continue;
        a->steeredFrom_ = inputs;
        const dtCrowdAgentParams p = ParamsFor(*a, SteeringSpeed(a));
        const glm::vec4 sent(p.maxSpeed, p.maxAcceleration, p.radius, p.height);
        if (sent != a->sentParams_) {
            crowd_->updateAgentParameters(a->crowdIndex_, &p);
            a->sentParams_ = sent;
            crowdAtRest_ = false;
        }
    }
    // Resting, nothing moved: the agents' objects are where the crowd left them.
    if (crowdAtRest_) return;
    const int slots = crowd_->getAgentCount();
    restPositions_.resize(static_cast<size_t>(slots) * 3);
    for (int i = 0; i < slots; ++i)
        std::memcpy(&restPositions_[static_cast<size_t>(i) * 3], crowd_->getAgent(i)->npos, 3 * sizeof(float));
    crowd_->update(dt, nullptr);
    crowdAtRest_ = CrowdSettled();
    const TweenManager* tweens = Engine::Get().TryGetSystem<TweenManager>();
    for (NavAgent* a : agents_) {
        if (a->crowdIndex_ < 0) continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
        Transform& t = a->transform();
        const glm::vec3 p = V(ag->npos) + glm::vec3(0.0f, a->baseOffset, 0.0f);
        // Unchanged positions are not written, so colliders on standing agents stay in sync for free.
        if (a->updatePosition && glm::any(glm::greaterThan(glm::abs(p - t.position()), glm::vec3(1e-6f))))
            t.SetPosition(p);
        const glm::vec2 v(ag->vel[0], ag->vel[2]);
        // Steering turns a walking agent only: not one told to stop (it still slows down), and not
        // while the game tweens its turn (a guest facing the desk).
        const bool steers = a->updateRotation && !a->isStopped && glm::length(v) > 0.05f;
        if (steers && !(tweens && tweens->IsTurning(a->gameObject()->instanceId()))) {
            const glm::vec3 f = t.forward();
            const float cur = glm::degrees(std::atan2(f.x, f.z));
            const float delta = WrapDegrees(glm::degrees(std::atan2(v.x, v.y)) - cur);
            const float turn = std::max(0.0f, a->angularSpeed) * dt;
            const float yaw = cur + std::clamp(delta, -turn, turn);
            t.SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        }
        a->writtenVersion_ = t.version();
        a->writtenPosition_ = t.position();
        if (a->hasDestination_ && !a->warnedPartial_ &&
            ((ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial) ||
             ag->targetState == DT_CROWDAGENT_TARGET_FAILED)) {
            a->warnedPartial_ = true;
            spdlog::warn("NavAgent on '{}': destination {} cannot be reached; walking as near as it can",
                         a->name(), Fmt(a->destination_));
        }
    }
}

}  // namespace eng
