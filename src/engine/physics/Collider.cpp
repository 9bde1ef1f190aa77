/*
 * Builds Bullet shapes from a collider's own size and its object's scale, and passes changes on to
 * the physics world it is registered with. Enabling registers a collider, and disabling or
 * destroying it unregisters it; with no world set, the setters only store their values. A new size
 * marks the shape dirty and asks for a refresh, in which the world calls back into BuildShape and
 * ShapeRotation. A Rigidbody has no shape here and only tells the world that the set of bodies has
 * changed.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {

PhysicsWorld* CurrentWorld() {
    Engine* e = Engine::TryGet();
    return e ? &e->GetSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld* ExistingWorld() {
    Engine* e = Engine::TryGet();
    return e ? e->TryGetSystem<PhysicsWorld>() : nullptr;
}

bool Positive(const glm::vec3& v) {
    return v.x > 0.0f && v.y > 0.0f && v.z > 0.0f;
}

// A capsule with `height` counting both caps, along axis 0/1/2.
std::unique_ptr<btCollisionShape> MakeCapsule(float radius, float height, int axis) {
    // Bullet wants the length without the caps: height 2 and radius 0.5 leave 1, while height 0.6
    // would leave -0.4 and is clamped to 0, a sphere.
    const float cylinder = std::max(0.0f, height - 2.0f * radius);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

// Radius scales with the larger of the two cross axes, height with the capsule's own axis.
std::unique_ptr<btCollisionShape> ScaledCapsule(float radius, float height, int axis, const glm::vec3& scale,
                                                bool& ownSizeValid) {
    // Judged before the scale is applied, so a zero scale is not reported as a bad size.
    ownSizeValid = radius > 0.0f && height >= 0.0f;
    const glm::vec3 s = glm::abs(scale);
    // With axis 1 and scale (2, 3, 1), radius 0.5 becomes 1 and height 2 becomes 6.
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = radius * across;
    if (!ownSizeValid || !(r > 1e-6f)) return nullptr;
    return MakeCapsule(r, height * s[axis], axis);
}

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    // Too late for callbacks: the derived parts are gone.
    if (world_) world_->Unregister(this, false);
}

void Collider::SetCenter(const glm::vec3& c) {
    center_ = c;
    // SyncOne skips a transform version it has already seen, and a new centre leaves that version
    // as it was.
    syncedVersion_ = UINT64_MAX;  // the world pose moves with the centre
    if (world_) world_->SyncOne(this);
}

void Collider::SetTrigger(bool trigger) {
    // A refresh takes the collider out of the world and adds it again, so an unchanged flag must
    // not cause one.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (world_) world_->Refresh(this);
}

void Collider::ShapeChanged() {
    // Without a world the flag stays set until registration builds the shape. Clearing the warning
    // lets a new bad size be reported once more.
    shapeDirty_ = true;
    warnedSize_ = false;
    if (world_) world_->Refresh(this);
}

Bounds Collider::bounds() const {
    Bounds b;
    // With no shape the box shrinks to a single point at the centre.
    if (!object_ || !shape_) {
        b.min = b.max = gameObject() ? transform().TransformPoint(center_) : center_;
        return b;
    }
    btVector3 mn, mx;
    shape_->getAabb(object_->getWorldTransform(), mn, mx);
    b.min = {mn.x(), mn.y(), mn.z()};
    b.max = {mx.x(), mx.y(), mx.z()};
    return b;
}

glm::quat Collider::ShapeRotation() const {
    return transform().rotation();
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = CurrentWorld()) w->Register(this);
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(this);
}

void Collider::OnDestroy() {
    if (world_) world_->Unregister(this);
}

void BoxCollider::SetSize(const glm::vec3& s) {
    SetShapeValue(size_, s);
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale, bool& ownSizeValid) const {
    ownSizeValid = Positive(size_);
    // The absolute value keeps mirrored objects valid: size 1 at scale -2 gives a half extent of
    // 1.
    const glm::vec3 half = glm::abs(size_ * scale) * 0.5f;
    if (!ownSizeValid || !(std::min({half.x, half.y, half.z}) > 1e-6f)) return nullptr;
    auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside the box; thin boxes need a smaller one.
    box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

void CapsuleCollider::SetRadius(float r) {
    SetShapeValue(radius_, r);
}
void CapsuleCollider::SetHeight(float h) {
    SetShapeValue(height_, h);
}
void CapsuleCollider::SetDirection(int axis) {
    // The axis later indexes the scale vector, so it must stay within 0 to 2.
    SetShapeValue(direction_, std::clamp(axis, 0, 2));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const glm::vec3& scale,
                                                              bool& ownSizeValid) const {
    return ScaledCapsule(radius_, height_, direction_, scale, ownSizeValid);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = CurrentWorld()) w->ParticipantsChanged();
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = ExistingWorld()) w->ParticipantsChanged();
}

CharacterMover::CharacterMover() = default;

void CharacterMover::SetRadius(float r) {
    SetShapeValue(radius_, r);
}
void CharacterMover::SetHeight(float h) {
    SetShapeValue(height_, h);
}

std::unique_ptr<btCollisionShape> CharacterMover::BuildShape(const glm::vec3& scale,
                                                             bool& ownSizeValid) const {
    return ScaledCapsule(radius_, height_, 1, scale, ownSizeValid);
}

glm::quat CharacterMover::ShapeRotation() const {
    return glm::quat(1, 0, 0, 0);
}

}  // namespace eng
