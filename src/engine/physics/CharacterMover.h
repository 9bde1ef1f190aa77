#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace eng {

// Which sides of the capsule touched something during the last move.
enum CollisionFlags : uint32_t {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

// An upright capsule moved by collide-and-slide against solid colliders (triggers never block).
// It is itself a collider: rays hit it, and it takes part in trigger contacts like a body does.
// Long moves are split into sub-steps shorter than the radius, and every sub-step is a swept
// test, so it never passes through a wall however fast it goes or however long the frame.
// Standing on the ground and asked only to settle (no horizontal motion, a small fall), it sweeps
// nothing unless it was moved, its settings changed, or a solid near it appeared, moved or went.
class CharacterMover : public Collider {
public:
    CharacterMover();

    float radius() const { return radius_; }
    float height() const { return height_; }
    void SetRadius(float r);
    void SetHeight(float h);
    float slopeLimit = 45.0f;  // degrees; steeper surfaces are walls
    float stepOffset = 0.3f;   // ledges up to this height are climbed
    float skinWidth = 0.02f;   // gap kept to surfaces, so touching is never penetrating
    float gravity = 9.81f;     // m/s^2, used by SimpleMove

    // Moves by `motion` (world metres), sliding along what it meets. Returns the collision flags.
    uint32_t Move(const glm::vec3& motion);
    // Horizontal velocity in m/s (velocity.y is ignored), over Time::deltaTime, with gravity
    // accumulated while airborne. Returns isGrounded().
    bool SimpleMove(const glm::vec3& velocity);

    bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    uint32_t collisionFlags() const { return flags_; }
    // Actual velocity of the last move (displacement / time).
    glm::vec3 velocity() const { return velocity_; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool& ownSizeValid) const override;
    glm::quat ShapeRotation() const override;
    const char* kindName() const override { return "CharacterMover"; }

private:
    friend class PhysicsWorld;
    // Largest settling fall that needs no sweep; the world watches this far around the capsule.
    static constexpr float kRestFall = 0.25f;
    bool AtRest(const glm::vec3& motion) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float verticalSpeed_ = 0.0f;
    uint32_t flags_ = kCollidedNone;
    glm::vec3 velocity_{0.0f};
    // The state after the last full move, against which a settling move is found to change nothing.
    bool groundDirty_ = true;  // set by the world when a solid near the capsule changes
    glm::vec3 restOrigin_{0.0f};  // the capsule's centre in the world
    float restSkin_ = 0.0f, restSlope_ = 0.0f;
};

}  // namespace eng
