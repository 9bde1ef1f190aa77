#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/RecentAnswers.h"
#include "engine/physics/Collider.h"

class btCollisionWorld;
namespace eng { class CharacterMover; }
class btCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;

namespace eng {

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    const std::string& tag() const;  // the hit object's tag; "" when nothing was hit
};

// Per-call override of the scene's "ray casts hit triggers" setting.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Ray casts against the running engine's physics world.
// - Distances are inclusive: a surface exactly at maxDistance is hit.
// - A ray that starts inside a collider does not hit that collider.
// - layerMask bit n selects layer n; the default takes every layer.
// - A zero direction hits nothing. Direction need not be unit length.
// Queries see transforms as of the last physics step (or the last SyncTransforms call); shape,
// trigger and enable changes are seen at once.
class Physics {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr float kGravity = 9.81f;

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        uint32_t layerMask, RaycastHit& hit,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                        QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kAllLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers);
    // Hit test only.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kAllLayers);

    // Every collider the ray meets (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = kAllLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);

    // The scene setting; off by default.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool on);

    // Applies pending transform changes now, for a query right after moving objects.
    static void SyncTransforms();
};

// Owns the collision world. Each step it syncs the colliders whose transform changed, then finds
// trigger contacts and reports them.
//
// Contact rule: a contact exists between two colliders in the world when at least one is a
// trigger, they overlap, and at least one of their objects (or an ancestor) carries a Rigidbody
// or is a CharacterMover. OnTriggerEnter fires on the first step of a contact, OnTriggerStay on
// every later step while it lasts, OnTriggerExit when it ends - also when either collider is
// disabled, scaled to zero, switched from trigger to solid, or its object is deactivated or
// destroyed. Calls go to the enabled components of both objects, each receiving the other
// collider; the object that is being deactivated or destroyed receives none (the other side does).
// Callbacks may destroy objects or switch colliders; events of a contact ended by a callback are
// dropped, except its exit.
class PhysicsWorld : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Physics;

    PhysicsWorld();
    ~PhysicsWorld() override;

    void Step(float deltaTime) override;

    bool queriesHitTriggers = false;

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 bool hitTriggers, RaycastHit* hit) const;
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       uint32_t layerMask, bool hitTriggers) const;

    void SyncTransforms();
    size_t colliderCount() const { return registry_.size(); }
    // Changes whenever a collider's world box may have changed (a pose synced, a collider added,
    // removed or reshaped), so a cache of boxes knows when to look again.
    uint64_t poseEpoch() const { return poseEpoch_; }
    size_t contactCount() const { return contacts_.size(); }
    btCollisionWorld& collisionWorld() { return *world_; }

    // Component plumbing.
    void Register(Collider* c);
    // notify=false drops the contacts without callbacks (the collider is being torn down).
    void Unregister(Collider* c, bool notify = true);
    void Refresh(Collider* c);   // shape or trigger flag changed
    void ParticipantsChanged();  // a body or mover appeared or went away
    void SyncOne(Collider* c);   // bring one collider up to date now (movers before a sweep)

private:
    // A collider's shape and world pose as a contact test saw them.
    struct Pose {
        std::array<float, 12> m{};
        uint32_t shape = 0;
        bool operator==(const Pose&) const = default;
    };
    struct Contact {
        uint64_t key;
        Ref<Collider> a, b;
        bool entered = false;  // its enter went out; only then does it get an exit
        Pose poseA, poseB;     // unchanged poses touch as they did: no new test
        uint64_t silentAt = UINT64_MAX;  // the listeners' epoch at which neither side had a stay handler
    };
    static Pose PoseOf(const Collider* c);
    enum class Event { Enter, Stay, Exit };
    static uint64_t KeyOf(const Collider* a, const Collider* b);
    // The hits of one ray, from the cache while nothing a ray can meet has changed since it was cast
    // (the player's targeting ray and a standing guest's look ahead repeat every frame).
    const std::vector<RaycastHit>& Cast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                        uint32_t layerMask, bool hitTriggers, bool nearest) const;
    void UpdateShape(Collider* c);
    void AddToWorld(Collider* c);
    void RemoveFromWorld(Collider* c);
    static bool FindParticipant(Collider* c);
    static GameObject* FindBodyOwner(Collider* c);
    // Whether any component that hears this collider's contacts may handle the event (`none` is the
    // event's Component::kNo... bit).
    static bool MayReceive(const Collider* c, uint8_t none);
    void RefreshParticipants();
    void EndContactsOf(Collider* c, bool notify);
    // Finds this frame's contacts from the broadphase pairs and turns the change into events.
    void FindContacts(std::vector<std::pair<Contact, Event>>& events);
    void Dispatch(const Ref<Collider>& self, const Ref<Collider>& other, Event e);
    void DispatchPair(const Contact& c, Event e);
    bool Touching(Collider* a, Collider* b);
    // A solid's box (before or after a change): movers resting near it must look again.
    void NoteSolidChange(const Collider* c);

    std::vector<CharacterMover*> movers_;
    std::unique_ptr<btCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btCollisionWorld> world_;
    std::vector<Collider*> registry_;
    std::vector<Contact> contacts_;  // sorted by key
    std::vector<Contact> nextContacts_;
    std::vector<std::pair<Contact, Event>> events_;
    uint64_t participantEpoch_ = 0;
    // What the participant flags were last computed for.
    uint64_t flagsEpoch_ = 0;
    uint64_t flagsHierarchy_ = 0;
    uint64_t poseEpoch_ = 0;
    uint64_t contactsEpoch_ = UINT64_MAX;  // the pose epoch the contacts were found at
    // Changes whenever who hears a contact may have changed: a component added, a body switched, a
    // transform given another parent.
    uint64_t ListenersEpoch() const;
    struct CastQuery {
        glm::vec3 origin, direction;
        float maxDistance;
        uint32_t layerMask;
        bool hitTriggers, nearest;
        bool operator==(const CastQuery&) const = default;
    };
    mutable RecentAnswers<CastQuery, std::vector<RaycastHit>, 8> casts_;
    uint64_t syncedChanges_ = UINT64_MAX;  // the watched transform changes last synced
};

}  // namespace eng
