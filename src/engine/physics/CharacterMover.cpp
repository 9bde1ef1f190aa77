/*
 * Moves a capsule through the Bullet collision world by sweeping and sliding it. Move pushes the
 * capsule out of overlaps, splits the motion into short steps, each a horizontal slide, perhaps a
 * climb over a ledge, and a vertical slide, and then writes the result to the transform.
 * MoverSweep gathers the contact flags along the way, and Move keeps them in flags_. SimpleMove
 * adds gravity on top and relies on the state that Move leaves. Move also records where and with
 * which settings it ended, so a character standing still can skip the sweep.
 */
#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace eng {

namespace {

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

bool Blocks(const btCollisionObject* o, const btCollisionObject* self) {
    if (o == self) return false;
    const auto* c = static_cast<const Collider*>(o->getUserPointer());
    // An object without a user pointer has no Collider behind it and does not block.
    return c && !c->isTrigger();
}

// Nearest solid surface met while moving against it; grazing and receding contacts are skipped so
// the capsule can slide along a floor or wall it touches.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const btCollisionObject* self;
    btVector3 dir;
    btVector3 normal{0, 0, 0};
    bool hit = false;

    SweepCallback(const btCollisionObject* s, const btVector3& d) : self(s), dir(d) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The normal faces away from the surface, so the dot product is negative when moving into
        // it. Returning the fraction unchanged discards this contact and leaves the search open
        // for others at any distance.
        if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            hit = true;
        }
        return m_closestHitFraction;
    }
};

// Sum of the pushes that take the capsule out of the solids it overlaps.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    btVector3 push{0, 0, 0};
    btScalar deepest = 0;

    explicit PenetrationCallback(const btCollisionObject* s) : self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar d = cp.getDistance();
        // The distance is negative for an overlap, so -d below is the depth: at -0.05 the capsule
        // is pushed 0.05 along the normal. Contacts that merely touch or lie apart add nothing.
        if (d >= 0) return 0;
        // The normal points from body 1 to body 0.
        const btVector3 n = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push += n * -d;
        deepest = std::min(deepest, d);
        return 0;
    }
};

}  // namespace

// The capsule centre is moved in world space; the object follows it.
struct MoverSweep {
    btCollisionWorld& world;
    btCollisionObject* self;
    const btConvexShape* shape;
    float skin;
    float cosSlope;
    uint32_t flags = kCollidedNone;
    uint32_t last = kCollidedNone;  // flags of the latest Slide

    // One swept segment: how far it got (minus the skin) and what it met.
    bool Sweep(const glm::vec3& from, const glm::vec3& delta, float& travelled, glm::vec3& normal) const {
        const float len = glm::length(delta);
        // Holds when nothing is hit: the whole move is free. The normal is written only when the
        // result is true.
        travelled = len;
        if (len < 1e-7f) return false;
        const glm::vec3 dir = delta / len;
        const glm::vec3 to = from + dir * (len + skin);
        SweepCallback cb(self, ToBt(dir));
        btTransform a(btQuaternion::getIdentity(), ToBt(from)), b(btQuaternion::getIdentity(), ToBt(to));
        world.convexSweepTest(shape, a, b, cb);
        if (!cb.hit) return false;
        // The cast reaches one skin further than the move, and the stop lies one skin short of the
        // surface. With a length of 0.1, a skin of 0.02 and a hit at fraction 0.5, the travel is
        // 0.06 - 0.02 = 0.04. A capsule already inside the skin distance stays put instead of
        // backing away, thanks to the lower bound of 0.
        travelled = std::clamp(cb.m_closestHitFraction * (len + skin) - skin, 0.0f, len);
        const float nl = cb.normal.length();
        normal = nl > 1e-6f ? ToGlm(cb.normal) / nl : -dir;
        return true;
    }

    uint32_t Classify(const glm::vec3& n) const {
        // At a slope limit of 45 degrees, ground needs a normal with y of at least 0.707. What
        // lies between ground and ceiling is a wall, which includes slopes too steep to stand on.
        if (n.y >= cosSlope) return kCollidedBelow;
        if (n.y <= -0.7f) return kCollidedAbove;
        return kCollidedSides;
    }

    // Collide and slide; vertical moves stop on what they land on so standing never creeps.
    glm::vec3 Slide(glm::vec3 pos, glm::vec3 delta, bool vertical) {
        last = kCollidedNone;
        // Each pass spends the motion up to one surface and hands the remainder to the next, as in
        // a corner with two walls. What is left after the fourth is dropped.
        for (int iter = 0; iter < 4; ++iter) {
            float travelled;
            glm::vec3 n;
            const float len = glm::length(delta);
            if (len < 1e-7f) break;
            const glm::vec3 dir = delta / len;
            if (!Sweep(pos, delta, travelled, n)) {
                pos += delta;
                break;
            }
            pos += dir * travelled;
            const uint32_t kind = Classify(n);
            last |= kind;
            if (vertical && kind != kCollidedSides) break;
            glm::vec3 rest = dir * (len - travelled);
            // Removes the part that points into the surface: a remainder of (1, 0, -1) against a
            // wall with normal (0, 0, 1) becomes (1, 0, 0).
            rest -= n * glm::dot(rest, n);
            if (!vertical && kind == kCollidedSides)
                rest.y = std::min(rest.y, 0.0f);  // walls are not climbed
            delta = rest;
        }
        flags |= last;
        return pos;
    }
};

// Holds when the last Move ended on the ground, nothing has moved the capsule or changed its skin
// or slope limit since, and the new motion is at most a slight push down. The comparisons are
// exact, so even the smallest difference leads to a full sweep.
bool CharacterMover::AtRest(const glm::vec3& motion) const {
    return !groundDirty_ && isGrounded() && motion.x == 0.0f && motion.z == 0.0f && motion.y <= 0.0f &&
           motion.y >= -kRestFall && skinWidth == restSkin_ && slopeLimit == restSlope_ &&
           ToGlm(object_->getWorldTransform().getOrigin()) == restOrigin_;
}

uint32_t CharacterMover::Move(const glm::vec3& motion) {
    const float dt = Time::deltaTime();
    Transform& t = transform();
    const glm::vec3 start = t.position();
    PhysicsWorld* w = world_;
    if (w) w->SyncOne(this);
    if (w && isInWorld() && AtRest(motion)) {
        // The sweep would find the same floor at the same place.
        flags_ = kCollidedBelow;
        velocity_ = glm::vec3(0.0f);
        return flags_;
    }
    // Outside a physics world the object just moves by the motion, with no contacts. A motion that
    // is not finite leaves it where it is; NaN or infinity in one component carries into the sum,
    // so one test covers all three.
    if (!w || !isInWorld() || !std::isfinite(motion.x + motion.y + motion.z)) {
        if (std::isfinite(motion.x + motion.y + motion.z)) t.SetPosition(start + motion);
        flags_ = kCollidedNone;
        velocity_ = dt > 0 ? motion / dt : glm::vec3(0.0f);
        return flags_;
    }

    btCollisionObject* self = object_.get();
    btCollisionWorld& cw = w->collisionWorld();
    const auto* capsule = static_cast<const btCapsuleShape*>(shape_.get());
    const float r = capsule->getRadius();
    // The capsule's centre may lie away from the object's origin. The sweep works on the centre,
    // and this difference is taken off again before the transform is set.
    const glm::vec3 offset = ToGlm(self->getWorldTransform().getOrigin()) - start;
    glm::vec3 pos = start + offset;

    auto place = [&](const glm::vec3& p) {
        // The broadphase keeps its own bounding box for the object, so writing the origin directly
        // has to be followed by an update of that box.
        self->getWorldTransform().setOrigin(ToBt(p));
        cw.updateSingleAabb(self);
    };

    // Out of anything we were put into (spawned inside, or a wall moved onto us).
    for (int i = 0; i < 4; ++i) {
        PenetrationCallback pc(self);
        cw.contactTest(self, pc);
        if (pc.deepest > -1e-4f) break;
        pos += ToGlm(pc.push);
        place(pos);
    }

    const float skin = std::max(1e-3f, skinWidth);
    MoverSweep sweep{cw, self, capsule, skin, std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 89.0f)))};
    const bool wasGrounded = isGrounded();

    const float len = glm::length(motion);
    // No step is longer than half the radius unless the cap of 256 is reached. A motion of 0.5
    // with radius 0.3 gives 0.5 / 0.15 = 3.33, so 4 steps of 0.125. The minimum of 1 avoids a
    // division by zero when there is no motion.
    const int steps = std::clamp(static_cast<int>(std::ceil(len / (0.5f * r))), 1, 256);
    const glm::vec3 part = motion / static_cast<float>(steps);
    const glm::vec3 horizontal(part.x, 0.0f, part.z), vertical(0.0f, part.y, 0.0f);
    for (int s = 0; s < steps; ++s) {
        const uint32_t before = sweep.flags;
        const glm::vec3 from = pos;
        pos = sweep.Slide(pos, horizontal, false);
        // Blocked while on the ground: try climbing over a ledge up to stepOffset.
        if ((sweep.last & kCollidedSides) && stepOffset > 0.0f &&
            (wasGrounded || (before & kCollidedBelow))) {
            // The climb runs on a copy, so a failed try leaves the plain slide's result as it was.
            // It goes up by stepOffset, or less under a ceiling, then across, then looks for
            // ground within the height gained plus the skin.
            MoverSweep trial = sweep;
            trial.flags = kCollidedNone;
            glm::vec3 p = trial.Slide(from, glm::vec3(0, stepOffset, 0), true);
            const float raised = p.y - from.y;
            p = trial.Slide(p, horizontal, false);
            float down;
            glm::vec3 n;
            const bool landed = trial.Sweep(p, glm::vec3(0, -(raised + skin), 0), down, n) &&
                                trial.Classify(n) == kCollidedBelow;
            const auto flat = [](const glm::vec3& v) { return glm::length(glm::vec2(v.x, v.z)); };
            // The climb counts only if it ends on ground and gets further horizontally than the
            // plain slide did.
            if (landed && flat(p - from) > flat(pos - from) + 1e-4f) {
                pos = p - glm::vec3(0, down, 0);
                // Goes back to the flags from before this step, so the ledge that was just climbed
                // is not reported as a side contact.
                sweep.flags = before | trial.flags | kCollidedBelow;
            }
        }
        pos = sweep.Slide(pos, vertical, true);
        place(pos);
    }

    flags_ = sweep.flags;
    t.SetPosition(pos - offset);
    w->SyncOne(this);
    // Measured from the distance really covered, so a character held by a wall reports less speed
    // than was asked for.
    velocity_ = dt > 0 ? (t.position() - start) / dt : glm::vec3(0.0f);
    groundDirty_ = false;
    restOrigin_ = ToGlm(self->getWorldTransform().getOrigin());
    restSkin_ = skinWidth;
    restSlope_ = slopeLimit;
    return flags_;
}

bool CharacterMover::SimpleMove(const glm::vec3& velocity) {
    const float dt = Time::deltaTime();
    if (dt <= 0.0f) return isGrounded();
    if (isGrounded()) verticalSpeed_ = 0.0f;
    // Applied even on the ground, so each call presses the character lightly down and finds the
    // floor again. With gravity 9.81 and a 0.02 s frame the speed is -0.196 and the push about
    // 0.004.
    verticalSpeed_ -= gravity * dt;
    Move(glm::vec3(velocity.x * dt, verticalSpeed_ * dt, velocity.z * dt));
    if (isGrounded()) verticalSpeed_ = 0.0f;
    // Hitting a ceiling ends the rise at once; otherwise the character would hang there until
    // gravity had used up the remaining speed.
    if ((flags_ & kCollidedAbove) && verticalSpeed_ > 0.0f) verticalSpeed_ = 0.0f;
    return isGrounded();
}

}  // namespace eng
