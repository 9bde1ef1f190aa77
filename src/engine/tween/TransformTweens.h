#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace eng {

// Transform tweens. Each targets the transform's object, so it dies with it. The GameObject* forms
// return an inactive handle for a null object. Rotations take the shortest way (slerp) unless another
// RotateMode is given; while one runs, a navigation agent on the object leaves its turning alone.

enum class RotateMode : uint8_t {
    Fast,           // to the end rotation the shortest way (a turn to 360 does nothing)
    FastBeyond360,  // the Euler angles run from the start's to the end's: 0 -> 360 is one whole turn
    LocalAxisAdd,   // the angles are added about the object's own axes: 360 is a whole turn, every loop
    WorldAxisAdd,   // the same about the world axes
};

// Position
TweenHandle DOMove(Transform& t, const glm::vec3& end, float duration);
TweenHandle DOLocalMove(Transform& t, const glm::vec3& end, float duration);
// One axis (0 = x, 1 = y, 2 = z); the other axes stay free for other tweens.
TweenHandle DOMoveAxis(Transform& t, int axis, float end, float duration, bool local = false);

// One turn of a RotateMode from a start rotation: At(0) is the start, At(1) the end.
struct TurnPlan {
    RotateMode mode = RotateMode::Fast;
    glm::vec3 euler{0.0f};  // the end (Fast, FastBeyond360) or the angles added (the Add modes), degrees
    glm::quat from{1, 0, 0, 0};

    TurnPlan() = default;
    TurnPlan(RotateMode m, const glm::vec3& e) : mode(m), euler(e), end_(QuatFromEuler(e)) {}
    void Begin(const glm::quat& start) {
        from = start;
        fromEuler_ = EulerFromQuat(start);
    }
    glm::quat At(float p) const;

private:
    glm::quat end_{1, 0, 0, 0};
    glm::vec3 fromEuler_{0.0f};
};

// Rotation
TweenHandle DORotate(Transform& t, const glm::vec3& endEulerDegrees, float duration,
                     RotateMode mode = RotateMode::Fast);
TweenHandle DOLocalRotate(Transform& t, const glm::vec3& endEulerDegrees, float duration,
                          RotateMode mode = RotateMode::Fast);
// Turns about the world's vertical axis only, the shorter way, until the object faces `worldPoint`
// (pitch and roll stay as they are). A point straight above or below gives an inactive handle.
TweenHandle DOTurnToFace(Transform& t, const glm::vec3& worldPoint, float duration);
TweenHandle DORotateQuaternion(Transform& t, const glm::quat& end, float duration);
TweenHandle DOLocalRotateQuaternion(Transform& t, const glm::quat& end, float duration);

// Local scale
TweenHandle DOScale(Transform& t, const glm::vec3& end, float duration);
TweenHandle DOScale(Transform& t, float end, float duration);

// Hops `jumps` times of `height` on the way to `end` (world or local position). The ground track
// follows the tween's ease; the hops split the time evenly.
TweenHandle DOJump(Transform& t, const glm::vec3& end, float height, int jumps, float duration,
                   bool local = false);

// Punches swing away by `punch` and settle back to the start value by the end. `vibrato` is the
// number of swings; `elasticity` (0..1) is how far each swing goes past the start the other way
// (1: as far as it went out, 0: never past the start). They run Linear unless another ease is set.
TweenHandle DOPunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
TweenHandle DOPunchPosition(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
// The punch offset (as a fraction of the punch vector) at progress p in 0..1.
float PunchCurve(float p, int vibrato, float elasticity);

struct PathOptions {
    bool local = false;
    // > 0: face the point this far ahead along the path (fraction of its length) while moving.
    float lookAhead = 0.0f;
};
// Length of the way from `start` through `points`.
float PathLength(const glm::vec3& start, const std::vector<glm::vec3>& points);
// Moves from the current position through `points` in order, at even speed along straight segments.
TweenHandle DOPath(Transform& t, std::vector<glm::vec3> points, float duration, PathOptions options = {});

// GameObject forms, for call sites that hold objects; a null object gives an inactive handle.
inline TweenHandle DOMove(GameObject* go, const glm::vec3& end, float duration) {
    return go ? DOMove(go->transform(), end, duration) : TweenHandle{};
}
inline TweenHandle DOLocalMove(GameObject* go, const glm::vec3& end, float duration) {
    return go ? DOLocalMove(go->transform(), end, duration) : TweenHandle{};
}
inline TweenHandle DOMoveAxis(GameObject* go, int axis, float end, float duration, bool local = false) {
    return go ? DOMoveAxis(go->transform(), axis, end, duration, local) : TweenHandle{};
}
inline TweenHandle DORotate(GameObject* go, const glm::vec3& endEulerDegrees, float duration,
                            RotateMode mode = RotateMode::Fast) {
    return go ? DORotate(go->transform(), endEulerDegrees, duration, mode) : TweenHandle{};
}
inline TweenHandle DOLocalRotate(GameObject* go, const glm::vec3& endEulerDegrees, float duration,
                                 RotateMode mode = RotateMode::Fast) {
    return go ? DOLocalRotate(go->transform(), endEulerDegrees, duration, mode) : TweenHandle{};
}
inline TweenHandle DOTurnToFace(GameObject* go, const glm::vec3& worldPoint, float duration) {
    return go ? DOTurnToFace(go->transform(), worldPoint, duration) : TweenHandle{};
}
inline TweenHandle DORotateQuaternion(GameObject* go, const glm::quat& end, float duration) {
    return go ? DORotateQuaternion(go->transform(), end, duration) : TweenHandle{};
}
inline TweenHandle DOLocalRotateQuaternion(GameObject* go, const glm::quat& end, float duration) {
    return go ? DOLocalRotateQuaternion(go->transform(), end, duration) : TweenHandle{};
}
inline TweenHandle DOScale(GameObject* go, const glm::vec3& end, float duration) {
    return go ? DOScale(go->transform(), end, duration) : TweenHandle{};
}
inline TweenHandle DOScale(GameObject* go, float end, float duration) {
    return go ? DOScale(go->transform(), end, duration) : TweenHandle{};
}
inline TweenHandle DOJump(GameObject* go, const glm::vec3& end, float height, int jumps, float duration,
                          bool local = false) {
    return go ? DOJump(go->transform(), end, height, jumps, duration, local) : TweenHandle{};
}
inline TweenHandle DOPunchScale(GameObject* go, const glm::vec3& punch, float duration, int vibrato = 10,
                                float elasticity = 1.0f) {
    return go ? DOPunchScale(go->transform(), punch, duration, vibrato, elasticity) : TweenHandle{};
}
inline TweenHandle DOPunchPosition(GameObject* go, const glm::vec3& punch, float duration, int vibrato = 10,
                                   float elasticity = 1.0f) {
    return go ? DOPunchPosition(go->transform(), punch, duration, vibrato, elasticity) : TweenHandle{};
}
inline TweenHandle DOPath(GameObject* go, std::vector<glm::vec3> points, float duration,
                          PathOptions options = {}) {
    return go ? DOPath(go->transform(), std::move(points), duration, options) : TweenHandle{};
}

}  // namespace eng
