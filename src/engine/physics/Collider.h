#pragma once
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btCollisionObject;
class btCollisionShape;

namespace eng {

class PhysicsWorld;

// World-space axis-aligned box.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

// Base of the shapes that take part in ray casts and trigger contacts. A collider is in the world
// while it is enabled and its object is active; its layer is the object's layer, read live.
// Shape values are set through setters so the world sees a change at once (the loader may set them
// before the component wakes). Colliders scale with the object's lossy scale; a collider whose own
// size is zero or negative is ignored by queries and triggers (with one warning naming the object),
// and one whose object is scaled to zero is ignored quietly (objects are hidden that way).
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c);

    // A trigger reports contacts and never blocks rays (unless triggers are queried) or movers.
    // May be switched at run time; switching to solid ends the contacts it had as a trigger.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    // The world box of the shape as last synced (at the physics step or a SyncTransforms call).
    Bounds bounds() const;
    // False while the shape is degenerate (zero size or zero scale) or the collider is not in the world.
    bool isInWorld() const { return inWorld_; }

    bool wantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Builds the Bullet shape for the given lossy scale; nullptr when the shape is degenerate.
    // `ownSizeValid` is set false when the collider's own size (not the scale) is the problem.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                                         bool& ownSizeValid) const = 0;
    // World orientation of the shape; movers stay upright.
    virtual glm::quat ShapeRotation() const;
    virtual const char* kindName() const = 0;
    // Call after a change of shape values.
    void ShapeChanged();
    template <class T>
    void SetShapeValue(T& field, const T& value) {
        field = value;
        ShapeChanged();
    }

private:
    friend class PhysicsWorld;
    friend class CharacterMover;
    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;

    // World bookkeeping, owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCollisionObject> object_;
    std::unique_ptr<btCollisionShape> shape_;
    size_t registryIndex_ = SIZE_MAX;
    uint64_t syncedVersion_ = UINT64_MAX;
    glm::vec3 shapeScale_{0.0f};
    uint32_t shapeStamp_ = 0;  // counts shape rebuilds
    bool inWorld_ = false;
    bool shapeDirty_ = true;
    bool warnedSize_ = false;
    // "Is a CharacterMover, or the object or an ancestor carries an enabled Rigidbody"; set by the
    // world when the collider joins and whenever bodies or the hierarchy change.
    bool participant_ = false;
    // The nearest ancestor carrying a Rigidbody, which hears this collider's contacts too; kept with
    // the participant flag.
    Ref<GameObject> bodyOwner_;
};

class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& s);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool& ownSizeValid) const override;
    const char* kindName() const override { return "BoxCollider"; }

private:
    glm::vec3 size_{1.0f};
};

// A capsule along one local axis (0 = X, 1 = Y, 2 = Z). The height includes both caps; a height
// below twice the radius makes a sphere. The radius scales with the larger of the two other axes.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void SetRadius(float r);
    void SetHeight(float h);
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool& ownSizeValid) const override;
    const char* kindName() const override { return "CapsuleCollider"; }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace eng
