#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace eng {

class GameObject;

// Position, rotation and scale relative to the parent. World values are cached and
// recomputed lazily when this transform or an ancestor changes.
class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return children_.at(i); }
    Transform* root();

    // Keeps the world pose when worldPositionStays is true, as scene editors do when re-parenting.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* t) const;
    Transform* Find(const std::string& childName) const;  // direct child by name

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;  // degrees
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalScale(const glm::vec3& s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;  // degrees, world
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});
    void Rotate(const glm::vec3& eulerDegrees);  // in local space

    // Increments whenever the world matrix may have changed; lets caches (physics, render) skip work.
    uint64_t version() const { return version_; }
    // Increments whenever any transform changes parent; lets caches of "an ancestor has X" stay valid.
    static uint64_t hierarchyEpoch() { return hierarchyEpoch_; }
    // A watched transform (one a collider sits on) counts its changes, and those of its ancestors, in
    // one number for all: while it holds, no watched world pose has changed and the watcher can skip
    // looking at each of them.
    void AddWatcher() { ++watchers_; }
    void RemoveWatcher() {
        if (watchers_ > 0) --watchers_;
    }
    static uint64_t watchedChanges() { return watchedChanges_; }

private:
    static inline uint64_t hierarchyEpoch_ = 0;
    static inline uint64_t watchedChanges_ = 0;
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    // Ordered so that setting a position touches as few cache lines as it can.
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
    mutable bool dirty_ = true;
    uint16_t watchers_ = 0;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1.0f};
    GameObject* owner_;
    mutable glm::mat4 world_{1.0f};
};

// Euler angles in degrees applied Z, then X, then Y (the convention scene editors use).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace eng
