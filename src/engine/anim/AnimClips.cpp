/*
 * Turns the time within an animation state into bone poses, and keeps the pose functions in a map
 * under their names. Each built-in function reads the normalized time and the state's params from
 * a ClipPose and writes its result back through it, holding nothing between frames. The map fills
 * itself with the built-ins on first use, and one mutex guards it in Register, Find and Names.
 */
#include "engine/anim/AnimClips.h"

#include <cmath>
#include <map>
#include <mutex>

#include <glm/gtc/constants.hpp>

#include "engine/anim/AnimatorController.h"

namespace eng {

namespace {

constexpr float kTau = glm::two_pi<float>();

// --- built-in clips (degrees; arms and legs hang along -Y, so a negative X turn swings them forward) ---

void Walk(ClipPose& p) {
    // The sine is back at 0 when the cycle ends, so a loop has no jump. At a quarter of the cycle
    // s is 1: with the default stride legL turns to 30, legR to -30, armL to -24 and armR to 24
    // degrees.
    const float s = std::sin(kTau * p.normalized());
    const float stride = p.Param("stride", 30.0f);
    p.Rotate("legL", {stride * s, 0, 0});
    p.Rotate("legR", {-stride * s, 0, 0});
    p.Rotate("armL", {-0.8f * stride * s, 0, 0});
    p.Rotate("armR", {0.8f * stride * s, 0, 0});
    // Two steps per cycle: the body rises at each.
    p.Offset("body", {0, p.Param("bob", 0.04f) * std::abs(s), 0});
}

void Stand(ClipPose& p) {
    const float s = std::sin(kTau * p.normalized());
    p.Offset("body", {0, 0.01f * s, 0});
    p.Rotate("armL", {0, 0, 2.0f * s});
    p.Rotate("armR", {0, 0, -2.0f * s});
}

void Work(ClipPose& p) {
    const float s = std::sin(kTau * p.normalized());
    const float reach = p.Param("reach", -65.0f);
    const float wipe = p.Param("wipe", 25.0f);
    p.Rotate("armR", {reach, wipe * s, 0});
    p.Rotate("armL", {reach, -wipe * s, 0});
    p.Rotate("body", {6.0f, 0, 0});  // leaning over the desk
}

// Reach out with the right arm, hold the card or cash out, then lower it.
void Pay(ClipPose& p) {
    // The arm is fully out from 35% to 70% of the length. Halfway up, at t = 0.175, f is 0.5 and
    // the default reach gives -40 degrees.
    const float t = p.normalized();
    const float reach = p.Param("reach", -80.0f);
    float f = 0.0f;
    if (t < 0.35f)
        f = SmoothStep01(t / 0.35f);
    else if (t < 0.7f)
        f = 1.0f;
    else
        f = 1.0f - SmoothStep01((t - 0.7f) / 0.3f);
    p.Rotate("armR", {reach * f, 0, 0});
}

std::string HingeTarget(ClipPose& p) {
    std::string bone = p.Target("hinge");
    return p.HasBone(bone) ? bone : "self";
}

glm::vec3 DoorEuler(ClipPose& p, float amount) {
    const float angle = p.Param("angle", 95.0f) * amount;
    const int axis = static_cast<int>(p.Param("axis", 1.0f));  // 0 X, 1 Y, 2 Z
    glm::vec3 e{0.0f};
    // The clamp keeps the index inside the vector: an axis of 5 turns about Z.
    e[glm::clamp(axis, 0, 2)] = angle;
    return e;
}

void DoorOpen(ClipPose& p) {
    p.Rotate(HingeTarget(p), DoorEuler(p, SmoothStep01(p.normalized())));
}
void DoorClose(ClipPose& p) {
    // Starts at the full angle and eases back to rest, so it carries on from the end of DoorOpen
    // when both use the same angle.
    p.Rotate(HingeTarget(p), DoorEuler(p, 1.0f - SmoothStep01(p.normalized())));
}

// An axis the state leaves out stays at neutral, which is 0 for rotate and move and 1 for scale.
// With toX = 2 alone, a scale clip has X at 1.5 halfway through while Y and Z stay at 1.
glm::vec3 FromTo(ClipPose& p, float neutral) {
    const float f = SmoothStep01(p.normalized());
    const glm::vec3 from{p.Param("fromX", neutral), p.Param("fromY", neutral), p.Param("fromZ", neutral)};
    const glm::vec3 to{p.Param("toX", neutral), p.Param("toY", neutral), p.Param("toZ", neutral)};
    return from + (to - from) * f;
}

void RotateClip(ClipPose& p) {
    p.Rotate(p.Target("self"), FromTo(p, 0.0f));
}
void MoveClip(ClipPose& p) {
    p.Offset(p.Target("self"), FromTo(p, 0.0f));
}
void ScaleClip(ClipPose& p) {
    p.Scale(p.Target("self"), FromTo(p, 1.0f));
}
void BlendClip(ClipPose& p) {
    const float f = SmoothStep01(p.normalized());
    const float from = p.Param("from", 0.0f), to = p.Param("to", 100.0f);
    p.BlendWeight(p.Target("self"), static_cast<int>(p.Param("shape", 0.0f)), from + (to - from) * f);
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, ClipInfo> clips;
    Registry() {
        const std::tuple<const char*, void (*)(ClipPose&), float> builtIn[] = {
            {"walk", Walk, 0.8f},           {"stand", Stand, 3.0f},       {"idle", Stand, 3.0f},
            {"work", Work, 1.0f},           {"pay", Pay, 1.5f},           {"doorOpen", DoorOpen, 0.6f},
            {"doorClose", DoorClose, 0.6f}, {"rotate", RotateClip, 0.5f}, {"move", MoveClip, 0.5f},
            {"scale", ScaleClip, 0.5f},     {"blend", BlendClip, 0.5f},
        };
        // stand and idle share a function but are separate entries, so registering one again
        // leaves the other alone.
        for (auto& [name, fn, len] : builtIn) clips[name] = ClipInfo{name, fn, len};
    }
};

Registry& Clips() {
    static Registry r;
    return r;
}

}  // namespace

void AnimClips::Register(const std::string& name, ClipFn pose, float defaultLength) {
    Registry& r = Clips();
    std::lock_guard lock(r.mutex);
    // A name already taken is overwritten in place, so pointers handed out earlier by Find then
    // show the new clip.
    r.clips[name] = ClipInfo{name, std::move(pose), defaultLength};
}

const ClipInfo* AnimClips::Find(const std::string& name) {
    Registry& r = Clips();
    std::lock_guard lock(r.mutex);
    auto it = r.clips.find(name);
    // Entries of a std::map stay put, so the pointer outlives the lock (clips are never removed).
    return it == r.clips.end() ? nullptr : &it->second;
}

std::vector<std::string> AnimClips::Names() {
    Registry& r = Clips();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (auto& [name, info] : r.clips) out.push_back(name);
    return out;
}

}  // namespace eng
