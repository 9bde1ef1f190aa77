#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace eng {

glm::quat QuatFromEuler(const glm::vec3& d) {
    // A turn of zero about an axis is the identity, exactly: leaving it out (most turns are about one
    // axis: a door, an arm, a yaw) saves its sine and cosine and a product, and changes no bit.
    const glm::vec3 r = glm::radians(d);
    glm::quat q(1, 0, 0, 0);
    bool any = false;
    if (r.y != 0.0f) {
        q = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
        any = true;
    }
    if (r.x != 0.0f) {
        const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
        q = any ? q * qx : qx;
        any = true;
    }
    if (r.z != 0.0f) {
        const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
        q = any ? q * qz : qz;
    }
    return q;
}

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; extract X from m[2][1] (row 1, column 2 in math notation).
    float sx = -m[2][1];
    sx = glm::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 e = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (e[i] < 0) e[i] += 360.0f;
        if (e[i] >= 360.0f) e[i] -= 360.0f;
    }
    return e;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == t) return true;
    return false;
}

Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : children_)
        if (c->owner_->name == childName) return c;
    return nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    glm::vec3 wp{};
    glm::quat wr{};
    glm::vec3 ws{};
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    bool wasActive = owner_->activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    ++hierarchyEpoch_;
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i) localScale_[i] = ps[i] != 0.0f ? ws[i] / ps[i] : ws[i];
    }
    MarkDirty();
    owner_->OnHierarchyActiveChanged(wasActive);
}

glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }

// Setting the value a transform already has changes nothing, so its version stays: animation writes
// every bone every frame, and a pose that holds would otherwise have its children, colliders and baked
// copies brought up to date again each time.
void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    const glm::quat n = glm::normalize(q);
    if (n == localRotation_) return;
    localRotation_ = n;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(QuatFromEuler(d)); }
void Transform::SetLocalScale(const glm::vec3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkDirty();
}

void Transform::MarkDirty() {
    ++version_;
    if (watchers_) ++watchedChanges_;
    if (dirty_) {
        // Children may still be clean if they were read after our last change; walk anyway.
    }
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return glm::vec3(localToWorld()[3]);
}

glm::quat Transform::rotation() const {
    glm::quat r = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
    return r;
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    SetLocalPosition(glm::vec3(parent_->worldToLocal() * glm::vec4(p, 1.0f)));
}

void Transform::SetRotation(const glm::quat& q) {
    if (!parent_) {
        SetLocalRotation(q);
        return;
    }
    SetLocalRotation(glm::inverse(parent_->rotation()) * q);
}

void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(QuatFromEuler(d)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 u = std::abs(glm::dot(dir, glm::normalize(up))) > 0.999f ? glm::vec3(0, 0, 1) : up;
    // +Z forward: quatLookAtLH builds a rotation whose forward is +Z.
    SetRotation(glm::quatLookAtLH(dir, u));
}

void Transform::Rotate(const glm::vec3& d) { SetLocalRotation(localRotation_ * QuatFromEuler(d)); }

}  // namespace eng
