/*
 * Mirrors the registered colliders in a Bullet collision world, turns trigger overlaps into enter,
 * stay and exit callbacks, and answers ray casts with its own ray-against-shape maths. A step
 * refreshes the participant flags, syncs moved transforms, finds or reuses the contacts, and sends
 * the callbacks last, once the new contact list is in place. The counter poseEpoch_ ties the parts
 * together: a synced pose, a new shape, or a collider joining or leaving raises it, and the
 * contacts and cached rays are reused only while it stands still. Code that changes a collider
 * must therefore go through SyncOne, Refresh, AddToWorld or RemoveFromWorld.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>
#include <spdlog/spdlog.h>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

// Broadphase filter: a pair is made only when it can be a contact (a trigger in it and a participant
// in it), so wall-against-floor and room-trigger-against-wall overlaps cost nothing.
constexpr int kSolidGroup = 1;
constexpr int kTriggerGroup = 2;
constexpr int kParticipantSolidGroup = 4;
constexpr int kParticipantTriggerGroup = 8;

int GroupOf(bool trigger, bool participant) {
    if (participant) return trigger ? kParticipantTriggerGroup : kParticipantSolidGroup;
    return trigger ? kTriggerGroup : kSolidGroup;
}

// Bullet makes a pair only when each side's group is in the other's mask, so the two tables must
// stay symmetric. A participant solid (group 4, mask 2|8) and a plain trigger (group 2, mask 4|8)
// accept each other; a plain solid (group 1) is missing from that trigger's mask, and two
// participant solids do not pair either.
int MaskOf(bool trigger, bool participant) {
    if (participant)
        return trigger ? kSolidGroup | kTriggerGroup | kParticipantSolidGroup | kParticipantTriggerGroup
                       : kTriggerGroup | kParticipantTriggerGroup;
    return trigger ? kParticipantSolidGroup | kParticipantTriggerGroup : kParticipantTriggerGroup;
}

// Contact points closer than this count as touching (faces that just meet touch).
constexpr float kTouchSlop = 1e-4f;

Collider* ColliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

// Bullet's default pools hold 4,096 contact manifolds and algorithms (4 MB, allocated up front) for
// rigid-body simulations; this world only tests overlaps now and then. Past its pool Bullet allocates.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 64;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
    return info;
}

// Asked right before each call and not when the receivers are collected, since an earlier callback
// may have disabled the component or deactivated its object.
bool ReceivesCallbacks(const Component& c) {
    const GameObject* go = c.gameObject();
    return c.enabled() && go->activeInHierarchy() && !go->destroyPending();
}

}  // namespace

// The world holds raw pointers to the three parts built before it. Members are destroyed in
// reverse order of declaration, so the world goes first; keep that order in the header.
PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(SmallPools())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), config_.get())) {
    // Only changed colliders get new boxes; Bullet would otherwise recompute all of them.
    world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Iterates over a copy because Unregister reorders and shrinks registry_.
    for (Collider* c : std::vector<Collider*>(registry_)) Unregister(c, false);
}

// Gives the same key for both orders of a pair: indices 7 and 3 make (3 << 32) | 7 either way.
// Only the index part of the ids goes in, so code that needs the exact colliders compares the refs
// too.
uint64_t PhysicsWorld::KeyOf(const Collider* a, const Collider* b) {
    uint64_t ia = a->instanceId().index, ib = b->instanceId().index;
    if (ia > ib) std::swap(ia, ib);
    return (ia << 32) | ib;
}

void PhysicsWorld::Register(Collider* c) {
    if (c->world_ == this) return;
    c->world_ = this;
    c->registryIndex_ = registry_.size();
    registry_.push_back(c);
    // Balanced by RemoveWatcher in Unregister. SyncTransforms relies on the count of watched
    // changes to notice that a collider moved.
    c->transform().AddWatcher();
    if (!c->object_) {
        c->object_ = std::make_unique<btCollisionObject>();
        c->object_->setUserPointer(c);
    }
    // A collider enabled again without having moved would otherwise match its old version, and
    // SyncOne would return before adding it.
    c->syncedVersion_ = UINT64_MAX;
    // Must be known before SyncOne, because AddToWorld picks the broadphase group from it.
    c->participant_ = FindParticipant(c);
    c->bodyOwner_ = FindBodyOwner(c);
    if (auto* m = dynamic_cast<CharacterMover*>(c)) {
        m->groundDirty_ = true;
        movers_.push_back(m);
    }
    SyncOne(c);
}

void PhysicsWorld::Unregister(Collider* c, bool notify) {
    if (c->world_ != this) return;
    RemoveFromWorld(c);
    const size_t i = c->registryIndex_;
    if (i < registry_.size() && registry_[i] == c) {
        // Fills the gap with the last entry, so removal needs no shifting: taking B out of [A, B,
        // C, D] leaves [A, D, C], with D's index now 1. If c is itself the last entry it is
        // assigned to itself and popped, which is why its own index is reset only afterwards.
        registry_[i] = registry_.back();
        registry_[i]->registryIndex_ = i;
        registry_.pop_back();
    }
    c->registryIndex_ = SIZE_MAX;
    c->world_ = nullptr;
    c->transform().RemoveWatcher();
    std::erase(movers_, c);
    // Comes last because exit callbacks may call back into the world. By then c has left the
    // registry and has no world, so a nested Unregister of it returns at once.
    EndContactsOf(c, notify);
}

void PhysicsWorld::Refresh(Collider* c) {
    // Re-adding puts the object in its new broadphase group and drops its old pairs.
    RemoveFromWorld(c);
    // Forces SyncOne past its version check, so it rebuilds a dirty shape and adds the collider
    // again. Contacts are not ended here; the raised epoch makes the next step search again and
    // report what is gone.
    c->syncedVersion_ = UINT64_MAX;
    SyncOne(c);
}

void PhysicsWorld::ParticipantsChanged() {
    // Only counts. The flags are recomputed at the start of the next step, so many bodies switched
    // in one frame cost one pass over the registry.
    ++participantEpoch_;
}

void PhysicsWorld::AddToWorld(Collider* c) {
    // A collider with a degenerate shape stays registered but out of the world, and gets another
    // chance when a later sync gives it a shape.
    if (c->inWorld_ || !c->shape_) return;
    ++poseEpoch_;
    c->object_->setCollisionShape(c->shape_.get());
    c->object_->setCollisionFlags(c->isTrigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
    world_->addCollisionObject(c->object_.get(), GroupOf(c->isTrigger_, c->participant_),
                               MaskOf(c->isTrigger_, c->participant_));
    c->inWorld_ = true;
    // After inWorld_ is set, since NoteSolidChange ignores colliders outside the world.
    NoteSolidChange(c);
}

void PhysicsWorld::RemoveFromWorld(Collider* c) {
    if (!c->inWorld_) return;
    ++poseEpoch_;
    // Before the removal, while the broadphase box that resting movers are compared with still
    // exists.
    NoteSolidChange(c);
    world_->removeCollisionObject(c->object_.get());
    c->inWorld_ = false;
}

void PhysicsWorld::UpdateShape(Collider* c) {
    const glm::vec3 scale = c->transform().lossyScale();
    // Moving or turning an object leaves the scale equal, so the shape is rebuilt only for a new
    // size or scale.
    if (!c->shapeDirty_ && scale == c->shapeScale_) return;
    bool ownSizeValid = true;
    auto shape = c->BuildShape(scale, ownSizeValid);
    if (!ownSizeValid && !c->warnedSize_) {
        c->warnedSize_ = true;
        spdlog::warn("{} on '{}' has a zero or negative size; it is ignored by ray casts and triggers",
                     c->kindName(), c->name());
    }
    // Must come before shape_ is replaced: the Bullet object points at the old shape, which the
    // assignment frees. SyncOne adds the collider back if the new shape is not null.
    RemoveFromWorld(c);
    if (auto* m = dynamic_cast<CharacterMover*>(c)) m->groundDirty_ = true;
    c->shape_ = std::move(shape);
    // Lets PoseOf tell a reshaped collider from an unchanged one when its transform is the same.
    ++c->shapeStamp_;
    c->shapeScale_ = scale;
    c->shapeDirty_ = false;
}

void PhysicsWorld::SyncOne(Collider* c) {
    if (c->world_ != this) return;
    const Transform& t = c->transform();
    if (t.version() == c->syncedVersion_ && !c->shapeDirty_) return;
    ++poseEpoch_;
    UpdateShape(c);
    // Recorded even when no shape was built, so an object scaled to zero is not tried again until
    // its transform or size changes.
    c->syncedVersion_ = t.version();
    if (!c->shape_) return;
    const glm::vec3 p = t.TransformPoint(c->center_);
    const glm::quat q = c->ShapeRotation();
    // Bullet's quaternion constructor takes w last, glm's takes it first.
    c->object_->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
    // setWorldTransform leaves the broadphase box alone until updateSingleAabb, so the first note
    // still reads the old box. Both are needed: a mover must look again when its floor leaves and
    // when a solid arrives.
    if (c->inWorld_) {
        const bool watched = !movers_.empty() && !c->isTrigger_;
        if (watched) NoteSolidChange(c);  // where it was
        world_->updateSingleAabb(c->object_.get());
        if (watched) NoteSolidChange(c);  // where it is now
    } else {
        AddToWorld(c);
    }
}

void PhysicsWorld::NoteSolidChange(const Collider* c) {
    if (movers_.empty() || !c->inWorld_) return;
    const btBroadphaseProxy* proxy = c->object_->getBroadphaseHandle();
    if (!proxy) return;
    // Slightly wider than the largest fall a resting mover takes without a sweep. At 0.25 + 0.05 =
    // 0.3, a solid whose top is 0.2 below the mover's box sets the flag, and one 0.5 below does
    // not.
    const float margin = CharacterMover::kRestFall + 0.05f;
    for (CharacterMover* m : movers_) {
        if (m == c || m->groundDirty_ || !m->inWorld_) continue;
        const btBroadphaseProxy* mp = m->object_->getBroadphaseHandle();
        if (!mp) continue;
        // Two boxes are clear of each other as soon as one axis separates them by more than the
        // margin.
        bool apart = false;
        for (int k = 0; k < 3 && !apart; ++k)
            apart = proxy->m_aabbMin[k] > mp->m_aabbMax[k] + margin || proxy->m_aabbMax[k] < mp->m_aabbMin[k] - margin;
        if (!apart) m->groundDirty_ = true;
    }
}

void PhysicsWorld::SyncTransforms() {
    // Colliders join synced and reshape at once; only a moved transform can leave one behind.
    if (Transform::watchedChanges() == syncedChanges_) return;
    syncedChanges_ = Transform::watchedChanges();
    for (size_t i = 0; i < registry_.size(); ++i) SyncOne(registry_[i]);
}

GameObject* PhysicsWorld::FindBodyOwner(Collider* c) {
    // Starts at the parent because Dispatch already tells the collider's own object; starting
    // there would call its components twice. A disabled Rigidbody counts here, unlike in
    // FindParticipant.
    for (Transform* t = c->transform().parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Rigidbody>()) return t->gameObject();
    return nullptr;
}

bool PhysicsWorld::FindParticipant(Collider* c) {
    if (dynamic_cast<CharacterMover*>(c)) return true;
    // Starts at the collider's own object. A disabled body does not end the search, so an enabled
    // one further up still makes the collider a participant.
    for (Transform* t = &c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->enabled()) return true;
    return false;
}

void PhysicsWorld::RefreshParticipants() {
    flagsEpoch_ = participantEpoch_;
    flagsHierarchy_ = Transform::hierarchyEpoch();
    for (size_t i = 0; i < registry_.size(); ++i) {
        Collider* c = registry_[i];
        // Updated even when the flag stays the same, since a new parent can change who hears the
        // contacts.
        c->bodyOwner_ = FindBodyOwner(c);
        const bool p = FindParticipant(c);
        if (p == c->participant_) continue;
        c->participant_ = p;
        // Into the broadphase group that pairs it as it now should be.
        if (c->inWorld_) {
            // Bullet takes group and mask when an object is added, so a new flag needs a removal
            // and a fresh add. This also raises poseEpoch_, so the contacts are searched again.
            RemoveFromWorld(c);
            AddToWorld(c);
        }
    }
}

// Nine rotation values, three of position and the shape stamp, compared exactly: the smallest
// movement counts as a change and brings a new overlap test.
PhysicsWorld::Pose PhysicsWorld::PoseOf(const Collider* c) {
    Pose p;
    const btTransform& t = c->object_->getWorldTransform();
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) p.m[size_t(r * 3 + k)] = t.getBasis()[r][k];
    for (int k = 0; k < 3; ++k) p.m[size_t(9 + k)] = t.getOrigin()[k];
    p.shape = c->shapeStamp_;
    return p;
}

bool PhysicsWorld::Touching(Collider* a, Collider* b) {
    // A boolean overlap needs no penetration depth: GJK on the shapes' cores, then their margins
    // (the box's rounding, the capsule's radius) decide.
    const auto* sa = static_cast<const btConvexShape*>(a->shape_.get());
    // The casts hold because BuildShape makes only boxes and capsules, both convex. A new collider
    // kind must be convex too, or this function must branch.
    const auto* sb = static_cast<const btConvexShape*>(b->shape_.get());
    const btTransform& ta = a->object_->getWorldTransform();
    const btTransform& tb = b->object_->getWorldTransform();
    btGjkEpaSolver2::sResults r;
    // Distance returns false when the cores themselves overlap, which is certainly a touch.
    // Otherwise the gap between them is measured: a capsule of radius 0.5 and a box with margin
    // 0.04 touch up to a gap of 0.5401.
    if (!btGjkEpaSolver2::Distance(sa, ta, sb, tb, tb.getOrigin() - ta.getOrigin(), r)) return true;
    return r.distance <= sa->getMargin() + sb->getMargin() + kTouchSlop;
}

uint64_t PhysicsWorld::ListenersEpoch() const {
    // One sum can stand for the three counts as long as none of them ever falls; two changes could
    // otherwise cancel out.
    return Component::additions() + participantEpoch_ + Transform::hierarchyEpoch();
}

// Looks at the same two objects that Dispatch collects from. It ignores whether components are
// enabled, so the answer can be kept until ListenersEpoch changes; Dispatch checks the enabled
// state itself.
bool PhysicsWorld::MayReceive(const Collider* c, uint8_t none) {
    if (!c) return false;
    auto any = [none](const GameObject* go) {
        for (const auto& comp : go->components())
            if (!(comp->noTriggerHandler() & none)) return true;
        return false;
    };
    const GameObject* owner = c->bodyOwner_.get();
    return any(c->gameObject()) || (owner && any(owner));
}

void PhysicsWorld::Dispatch(const Ref<Collider>& self, const Ref<Collider>& other, Event e) {
    Collider* s = self.get();
    if (!s || !other) return;
    // The receivers are the collider's object and, when the body sits on an ancestor, that one too.
    // Held by reference, since a callback may destroy any of them; a few fit without allocating
    // (every contact is dispatched every frame it lasts).
    constexpr size_t kInline = 24;
    std::array<Ref<Component>, kInline> inlineReceivers;
    std::vector<Ref<Component>> moreReceivers;
    size_t count = 0;
    const uint8_t none = e == Event::Enter  ? Component::kNoEnter
                         : e == Event::Stay ? Component::kNoStay
                                            : Component::kNoExit;
    if (!MayReceive(s, none)) return;
    // All receivers are collected before the first call, because a callback may add or remove
    // components and so change the list being walked.
    auto collect = [&](GameObject* go) {
        for (auto& comp : go->components()) {
            if (comp->noTriggerHandler() & none) continue;
            if (count < kInline)
                inlineReceivers[count] = Ref<Component>(comp.get());
            else
                moreReceivers.emplace_back(comp.get());
            ++count;
        }
    };
    collect(s->gameObject());
    if (GameObject* owner = s->bodyOwner_.get()) collect(owner);
    for (size_t i = 0; i < count; ++i) {
        // With 30 receivers the first 24 sit in the array, and the one at i = 24 is
        // moreReceivers[0].
        const Ref<Component>& r = i < kInline ? inlineReceivers[i] : moreReceivers[i - kInline];
        Component* comp = r.get();
        Collider* o = other.get();
        // Looked up again for each receiver: an earlier callback may have destroyed this component
        // or the other collider, and the remaining calls are then skipped.
        if (!comp || !o || !ReceivesCallbacks(*comp)) continue;
        switch (e) {
            case Event::Enter:
                comp->OnTriggerEnter(*o);
                break;
            case Event::Stay:
                comp->OnTriggerStay(*o);
                break;
            case Event::Exit:
                comp->OnTriggerExit(*o);
                break;
        }
    }
}

void PhysicsWorld::DispatchPair(const Contact& c, Event e) {
    Dispatch(c.a, c.b, e);
    Dispatch(c.b, c.a, e);
}

void PhysicsWorld::EndContactsOf(Collider* c, bool notify) {
    // The contacts leave the shared list before any callback runs, so callbacks may end further
    // contacts freely. It also makes Step's live check fail for events still queued, so no enter
    // or stay follows the exit.
    std::vector<Contact> ended;
    std::erase_if(contacts_, [&](const Contact& k) {
        if (k.a.get() != c && k.b.get() != c) return false;
        ended.push_back(k);
        return true;
    });
    if (!notify) return;
    for (auto& k : ended)
        if (k.entered) DispatchPair(k, Event::Exit);
}

void PhysicsWorld::Step(float) {
    // Done before the epoch is compared below, as a changed flag re-adds colliders and must lead
    // to a new search.
    if (flagsEpoch_ != participantEpoch_ || flagsHierarchy_ != Transform::hierarchyEpoch()) RefreshParticipants();
    SyncTransforms();
    // Takes over the member's storage and hands it back at the end, so steady frames need not
    // allocate. Being local, the list cannot be changed by a callback while it is walked.
    std::vector<std::pair<Contact, Event>> events = std::move(events_);
    events.clear();
    if (poseEpoch_ == contactsEpoch_) {
        // Nothing was moved, added, removed or reshaped since the contacts were found: they all stay.
        const uint64_t listeners = ListenersEpoch();
        for (Contact& c : contacts_) {
            c.entered = true;
            // Most contacts (a guest standing in the lobby's zone) have nobody to tell.
            if (c.silentAt == listeners) continue;
            // A contact nobody listens to is stamped with the current listeners' epoch and skipped
            // until that changes. FindContacts makes fresh entries, so the stamp is also lost once
            // something moves.
            if (MayReceive(c.a.get(), Component::kNoStay) || MayReceive(c.b.get(), Component::kNoStay))
                events.emplace_back(c, Event::Stay);
            else
                c.silentAt = listeners;
        }
    } else {
        FindContacts(events);
        // Stored before the callbacks run: whatever they move or remove raises poseEpoch_ past it,
        // and the next step searches again.
        contactsEpoch_ = poseEpoch_;
    }

    // Finds the current entry of a contact by binary search, which needs contacts_ sorted by key.
    // The pointer is good only until the next callback, which may erase entries, so it is used
    // before dispatching.
    auto live = [&](const Contact& c) -> Contact* {
        auto it = std::lower_bound(contacts_.begin(), contacts_.end(), c.key,
                                   [](const Contact& x, uint64_t k) { return x.key < k; });
        return it != contacts_.end() && it->key == c.key && it->a == c.a && it->b == c.b ? &*it : nullptr;
    };
    for (auto& [contact, e] : events) {
        // Exits skip the check because their contacts have already left the list.
        if (e != Event::Exit) {
            // A callback may have ended this contact already (and sent its exit if it had entered).
            Contact* k = live(contact);
            if (!k) continue;
            k->entered = true;
        }
        DispatchPair(contact, e);
    }
    events_ = std::move(events);
}

void PhysicsWorld::FindContacts(std::vector<std::pair<Contact, Event>>& events) {
    // Settles Bullet's pair cache for the latest boxes. The pairs are only box overlaps; Touching
    // decides on the real shapes.
    broadphase_->calculateOverlappingPairs(dispatcher_.get());

    // The frame's lists keep their room from frame to frame.
    std::vector<Contact>& now = nextContacts_;
    now.clear();
    btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        Collider* a = ColliderOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
        Collider* b = ColliderOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
        // Colliders on the same object never make contact with each other.
        if (!a || !b || a->gameObject() == b->gameObject()) continue;
        // The broadphase groups let through only pairs with a trigger and a participant.
        const uint64_t key = KeyOf(a, b);
        Contact c{key, a, b, false, PoseOf(a), PoseOf(b)};
        auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                                   [](const Contact& x, uint64_t k) { return x.key < k; });
        // Bullet may hand over the pair in either order, so both are compared. contacts_ holds
        // only pairs that touched, so equal poses mean they still do and the overlap test is
        // skipped; pairs that were merely near are tested again.
        const bool unchanged = it != contacts_.end() && it->key == key &&
                               ((it->a.get() == a && it->b.get() == b && it->poseA == c.poseA &&
                                 it->poseB == c.poseB) ||
                                (it->a.get() == b && it->b.get() == a && it->poseA == c.poseB &&
                                 it->poseB == c.poseA));
        if (unchanged || Touching(a, b)) now.push_back(c);
    }
    // The merge below and later binary searches depend on this order.
    std::sort(now.begin(), now.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });

    // Merge the old and new sorted lists into events; the new list is in place before any callback.
    size_t i = 0, j = 0;
    // With old keys {2, 5} and new keys {5, 9}, 2 is only in the old list and exits, 5 is in both
    // and stays, and 9 is only in the new list and enters.
    while (i < contacts_.size() || j < now.size()) {
        if (j == now.size() || (i < contacts_.size() && contacts_[i].key < now[j].key)) {
            events.emplace_back(contacts_[i++], Event::Exit);
        } else if (i == contacts_.size() || now[j].key < contacts_[i].key) {
            events.emplace_back(now[j++], Event::Enter);
        } else {
            // New entries start as not entered, so a continuing contact must be marked again or
            // its exit would be lost.
            now[j].entered = true;
            events.emplace_back(now[j++], Event::Stay);
            ++i;
        }
    }
    contacts_.swap(now);
}

// ---- ray casts ----

namespace {

struct RayInput {
    glm::vec3 origin;
    glm::vec3 dir;  // unit
    float maxDistance;
};

glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Entry distance into an oriented box; false when missed or when the origin is inside.
bool RayBox(const RayInput& r, const btTransform& tr, const btVector3& half, float& t, glm::vec3& normal) {
    const btMatrix3x3& basis = tr.getBasis();
    // The transpose of a rotation is its inverse, so this turns the ray into the box's own frame,
    // where the faces are axis-aligned.
    const btVector3 o = basis.transpose() * (btVector3(r.origin.x, r.origin.y, r.origin.z) - tr.getOrigin());
    const btVector3 d = basis.transpose() * btVector3(r.dir.x, r.dir.y, r.dir.z);
    float tmin = -Physics::kInfinity, tmax = Physics::kInfinity;
    int axis = -1;
    float sign = 0.0f;
    bool inside = true;
    // Clips the ray against the three pairs of faces, keeping the latest entry and the earliest
    // exit. From x = -3 along +x at a box of half extent 1, the x faces give t0 = 2 and t1 = 4, so
    // the hit is at 2 with normal (-1, 0, 0).
    for (int k = 0; k < 3; ++k) {
        const float h = half[k], ok = o[k], dk = d[k];
        if (std::abs(ok) > h) inside = false;
        // A ray parallel to these faces either runs outside them and misses, or is not limited by
        // them. This also avoids dividing by zero.
        if (std::abs(dk) < 1e-12f) {
            if (std::abs(ok) > h) return false;
            continue;
        }
        // Entering through the -h face faces -axis; a negative direction enters through +h.
        float t0 = (-h - ok) / dk, t1 = (h - ok) / dk, s = -1.0f;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 > tmin) {
            tmin = t0;
            axis = k;
            sign = s;
        }
        tmax = std::min(tmax, t1);
    }
    // An origin exactly on a face counts as inside. An entry after the exit is a miss, and a
    // negative one means the box lies behind the ray.
    if (inside || axis < 0 || tmin > tmax || tmin < 0.0f) return false;
    t = tmin;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    normal = ToGlm(basis * n);
    return true;
}

// First entry into a sphere; false when the origin is inside or it is missed.
bool RaySphere(const RayInput& r, const glm::vec3& c, float radius, float& t) {
    const glm::vec3 oc = r.origin - c;
    const float b = glm::dot(oc, r.dir);
    const float cc = glm::dot(oc, oc) - radius * radius;
    if (cc <= 0.0f) return false;
    // Solves t*t + 2*b*t + cc = 0 for a unit direction and takes the smaller root. For a centre 5
    // ahead and radius 1, b = -5, cc = 24 and h = 1, so t = 4. A positive b means the ray points
    // away.
    const float h = b * b - cc;
    if (h < 0.0f || b > 0.0f) return false;
    t = -b - std::sqrt(h);
    return t >= 0.0f;
}

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A capsule without a cylinder has a segment of zero length; it yields a instead of dividing
    // by zero.
    const float s = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * s;
}

// A capsule is the union of its side cylinder and two end spheres; for a ray from outside, its
// entry is the earliest entry into any of them.
bool RayCapsule(const RayInput& r, const glm::vec3& a, const glm::vec3& b, float radius, float& t,
                glm::vec3& normal) {
    const glm::vec3 q = ClosestOnSegment(r.origin, a, b);
    if (glm::dot(r.origin - q, r.origin - q) <= radius * radius) return false;  // starts inside
    float best = Physics::kInfinity, ts;
    if (RaySphere(r, a, radius, ts)) best = std::min(best, ts);
    if (RaySphere(r, b, radius, ts)) best = std::min(best, ts);
    const glm::vec3 ba = b - a, oa = r.origin - a;
    const float baba = glm::dot(ba, ba), bard = glm::dot(ba, r.dir), baoa = glm::dot(ba, oa);
    const float rdoa = glm::dot(r.dir, oa), oaoa = glm::dot(oa, oa);
    const float qa = baba - bard * bard;
    // qa vanishes when the ray runs along the axis, and baba when the capsule is a sphere. The
    // side cannot give the entry then, and the end spheres alone decide.
    if (baba > 0.0f && qa > 1e-9f * baba) {
        const float qb = baba * rdoa - baoa * bard;
        const float qc = baba * oaoa - baoa * baoa - radius * radius * baba;
        const float h = qb * qb - qa * qc;
        if (h >= 0.0f) {
            const float tc = (-qb - std::sqrt(h)) / qa;
            // The hit's place along the axis, scaled so that 0 is at a and baba at b; beyond that
            // the infinite cylinder was hit, not the capsule. With a = (0,-1,0), b = (0,1,0),
            // radius 0.5 and a ray from (-3,0,0) along +x, tc = (12 - 2) / 4 = 2.5 and y = 2,
            // within 0 to 4.
            const float y = baoa + tc * bard;
            if (tc >= 0.0f && y >= 0.0f && y <= baba) best = std::min(best, tc);
        }
    }
    if (!(best < Physics::kInfinity)) return false;
    t = best;
    const glm::vec3 p = r.origin + r.dir * t;
    // Pointing away from the nearest point of the axis is right for both the side and the caps.
    normal = glm::normalize(p - ClosestOnSegment(p, a, b));
    return true;
}

bool RayShape(const RayInput& r, const btCollisionObject& obj, float& t, glm::vec3& normal) {
    const btCollisionShape* shape = obj.getCollisionShape();
    const btTransform& tr = obj.getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        // Bullet stores the box shrunk by its margin; the ray needs the full size.
        return RayBox(r, tr, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), t, normal);
    }
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* cap = static_cast<const btCapsuleShape*>(shape);
        btVector3 axis(0, 0, 0);
        // Bullet's half height leaves out the caps, so the two ends are the centres of the end
        // spheres.
        axis[cap->getUpAxis()] = cap->getHalfHeight();
        const glm::vec3 a = ToGlm(tr(-axis)), b = ToGlm(tr(axis));
        return RayCapsule(r, a, b, cap->getRadius(), t, normal);
    }
    return false;
}

struct BroadphaseRay : btBroadphaseRayCallback {
    const RayInput& ray;
    uint32_t layerMask;
    bool hitTriggers;
    bool nearestOnly;
    std::vector<RaycastHit>& hits;

    BroadphaseRay(const RayInput& r, const btVector3& from, const btVector3& to, uint32_t mask, bool triggers,
                  bool nearest, std::vector<RaycastHit>& out)
        : ray(r), layerMask(mask), hitTriggers(triggers), nearestOnly(nearest), hits(out) {
        // Bullet's tree walk reads the inverse direction, the signs and the length from these
        // fields, so they must be filled before rayTest. A zero component gets a huge inverse in
        // place of a division by zero.
        btVector3 d = to - from;
        d.normalize();
        for (int k = 0; k < 3; ++k) m_rayDirectionInverse[k] = d[k] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[k];
        m_signs[0] = m_rayDirectionInverse[0] < 0.0f;
        m_signs[1] = m_rayDirectionInverse[1] < 0.0f;
        m_signs[2] = m_rayDirectionInverse[2] < 0.0f;
        m_lambda_max = d.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        Collider* c = ColliderOf(obj);
        if (!c || (c->isTrigger() && !hitTriggers)) return true;
        // Masking the layer keeps the shift below 32, beyond which it would be undefined. These
        // cheap filters run before the shape maths.
        if (((layerMask >> (c->gameObject()->layer() & 31)) & 1u) == 0) return true;
        float t;
        glm::vec3 n;
        if (!RayShape(ray, *obj, t, n)) return true;
        // Inclusive length, with a hair of slack for float round-off.
        if (t > ray.maxDistance * (1.0f + 1e-6f) + 1e-5f) return true;
        // Boxes do not arrive in order of distance, so a nearer hit replaces the kept one and the
        // walk goes on. On a tie the first one found stays.
        if (nearestOnly && !hits.empty() && hits.front().distance <= t) return true;
        RaycastHit h;
        h.collider = c;
        h.gameObject = c->gameObject();
        h.transform = &c->transform();
        h.point = ray.origin + ray.dir * t;
        h.normal = n;
        h.distance = t;
        if (nearestOnly)
            hits.assign(1, h);
        else
            hits.push_back(h);
        return true;
    }
};

// Bullet's tree wants finite ends; nothing in a scene is this far away.
constexpr float kLongestRay = 1.0e5f;

}  // namespace

static void CastInto(btBroadphaseInterface& bp, const glm::vec3& origin, const glm::vec3& direction,
                     float maxDistance, uint32_t layerMask, bool hitTriggers, bool nearest,
                     std::vector<RaycastHit>& out) {
    const float len = glm::length(direction);
    // The comparisons are negated so that NaN fails them as well. An infinite maxDistance passes
    // and is cut to kLongestRay below.
    if (!(len > 1e-12f) || !(maxDistance >= 0.0f) || !std::isfinite(origin.x + origin.y + origin.z)) return;
    RayInput r{origin, direction / len, std::min(maxDistance, kLongestRay)};
    // The extra centimetre keeps a surface exactly at maxDistance inside the broadphase segment,
    // and gives a zero-length ray a segment that can be normalized. process then applies the real
    // limit.
    const glm::vec3 end = r.origin + r.dir * (r.maxDistance + 0.01f);
    const btVector3 from(r.origin.x, r.origin.y, r.origin.z), to(end.x, end.y, end.z);
    BroadphaseRay cb(r, from, to, layerMask, hitTriggers, nearest, out);
    bp.rayTest(from, to, cb);
}

const std::vector<RaycastHit>& PhysicsWorld::Cast(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance, uint32_t layerMask, bool hitTriggers,
                                                  bool nearest) const {
    // A ray meets colliders by their poses, shapes, trigger flags and layers: while none of these has
    // changed, the same ray meets the same things. Bodies moved since the last step are not synced
    // yet, so a cast sees them where the step left them, cached or not.
    // Both counts only grow, so their sum changes whenever either does.
    casts_.Keep(poseEpoch_ + GameObject::layerChanges());
    const CastQuery q{origin, direction, maxDistance, layerMask, hitTriggers, nearest};
    // Cached hits hold raw pointers to colliders. A collider in the world cannot leave it without
    // raising poseEpoch_, so hits are not reused after one of their colliders has gone.
    if (const std::vector<RaycastHit>* hits = casts_.Find(q)) return *hits;
    std::vector<RaycastHit>& hits = casts_.Add(q);
    // CastInto only adds hits, and for bad input returns without writing, so the slot must start
    // empty for a miss to be stored as one.
    hits.clear();
    CastInto(*broadphase_, origin, direction, maxDistance, layerMask, hitTriggers, nearest, hits);
    if (!nearest)
        std::sort(hits.begin(), hits.end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, bool hitTriggers, RaycastHit* hit) const {
    const std::vector<RaycastHit>& hits = Cast(origin, direction, maxDistance, layerMask, hitTriggers, true);
    if (hits.empty()) return false;
    // On a miss the caller's hit is left as it was.
    if (hit) *hit = hits.front();
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 bool hitTriggers) const {
    // Copies the list, so the caller's result does not change when the cache slot is used for
    // another ray.
    return Cast(origin, direction, maxDistance, layerMask, hitTriggers, false);
}

// ---- static front ----

const std::string& RaycastHit::tag() const {
    // Static, so that the returned reference outlives the call.
    static const std::string none;
    return gameObject ? gameObject->tag : none;
}

namespace {
PhysicsWorld& World() {
    return Engine::Get().GetSystem<PhysicsWorld>();
}
bool HitTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? World().queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}
}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit, QueryTriggerInteraction q) {
    return World().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(q), &hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                      QueryTriggerInteraction q) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit, q);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    // The argument order picks the overload with hit after the mask, which applies the scene's
    // trigger setting; with hit in third place this function would call itself.
    return Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask) {
    return World().Raycast(origin, direction, maxDistance, layerMask,
                           HitTriggers(QueryTriggerInteraction::UseGlobal), nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction q) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(q));
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction q) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, q);
}

bool Physics::queriesHitTriggers() {
    return World().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool on) {
    World().queriesHitTriggers = on;
}
void Physics::SyncTransforms() {
    // Updates poses only; trigger contacts that result from them are found and reported at the
    // next step.
    World().SyncTransforms();
}

}  // namespace eng
