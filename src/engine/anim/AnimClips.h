#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Animator;
struct AnimatorState;

// What a clip sees while it poses an animator's bones for one frame. Bones are descendants of the
// animator's object found by name ("self" or "" is the animator's own object). Every pose is relative
// to the bone's rest pose, captured the first time the animator moves it, so clips never accumulate.
class ClipPose {
public:
    ClipPose(Animator& animator, const AnimatorState& state, float time, float length);

    float time() const { return time_; }      // seconds into the current cycle
    float length() const { return length_; }  // seconds of one cycle
    float normalized() const { return length_ > 0.0f ? time_ / length_ : 1.0f; }  // 0..1
    const AnimatorState& state() const { return state_; }
    float Param(const std::string& name, float fallback) const;
    // The state's target bone, or `fallback` when the state names none.
    std::string Target(const std::string& fallback) const;

    // Local rotation = rest * euler (degrees); local position = rest + offset; scale = rest * factor.
    void Rotate(std::string_view bone, const glm::vec3& eulerDegrees);
    void Offset(std::string_view bone, const glm::vec3& localOffset);
    void Scale(std::string_view bone, const glm::vec3& factor);
    // Blend-shape weight (0..100) on the bone's mesh renderer.
    void BlendWeight(std::string_view bone, int shape, float weight);
    bool HasBone(std::string_view bone) const;

private:
    Animator& animator_;
    const AnimatorState& state_;
    float time_;
    float length_;
    size_t call_ = 0;  // bone calls so far, which lets the animator remember each call's bone
};

using ClipFn = std::function<void(ClipPose&)>;

struct ClipInfo {
    std::string name;
    ClipFn pose;
    float defaultLength = 1.0f;
};

// Registry of named procedural clips. Built in:
//   walk, stand (alias idle), work, pay                    bones legL legR armL armR body
//   doorOpen, doorClose   params angle (95), axis 1 = Y    target bone "hinge" (else the animator itself)
//   rotate, move, scale   params fromX..Z, toX..Z          target bone, eased over the state's length
//   blend                 params shape, from, to           target's blend-shape weight over the length
class AnimClips {
public:
    static void Register(const std::string& name, ClipFn pose, float defaultLength = 1.0f);
    static const ClipInfo* Find(const std::string& name);
    static std::vector<std::string> Names();
};

// Smooth 0..1 ease used by the built-in one-shot clips.
inline float SmoothStep01(float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace eng
