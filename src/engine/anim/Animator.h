#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimClips.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"

namespace eng {

// Plays a controller's states with procedural clips. Parameters not declared by the controller are
// created on first use, so a transition may test any name the code sets.
class Animator : public Component {
public:
    AnimatorControllerRef controller;  // set by the loader before Awake, or with SetController
    float speed = 1.0f;

    void SetController(AnimatorControllerRef c);

    // Switches to the state at once (no blending); the pose follows in this frame's animation step.
    void Play(const std::string& stateName, float normalizedTime = 0.0f);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    // Only one layer exists; other layers read as empty.
    const std::string& GetCurrentStateName(int layer = 0) const;
    bool IsInState(const std::string& stateName) const;
    // Cycles completed in the current state: 0.5 halfway through the first, 2.25 into the third.
    float normalizedTime() const;
    float stateTime() const { return stateTime_; }
    const AnimatorState* currentState() const;

    // Forgets cached bones (after the hierarchy under the animator changed).
    void Rebind();

    // One animation step: advance time, take at most one transition, pose the bones.
    void Tick(float deltaTime);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    friend class ClipPose;
    struct Param {
        std::string name;
        AnimatorParameterType type;
        float value;
    };
    struct Bone {
        std::string name;
        Ref<GameObject> object;  // empty: not found
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1, 0, 0, 0};
        glm::vec3 restScale{1.0f};
    };
    Param& Slot(const std::string& name, AnimatorParameterType type);
    const Param* FindParam(const std::string& name) const;
    static bool ConditionHolds(const AnimatorCondition& c, float value);
    bool TransitionReady(size_t transition) const;
    // The controller's names turned into indices once, not compared every frame: each transition's
    // states (kAnyState, kNoSuchState) and each condition's parameter (-1: not declared yet).
    void Resolve();
    static constexpr int kAnyState = -1, kNoSuchState = -2;
    struct Resolved {
        const AnimatorController* controller = nullptr;
        std::vector<int> from, to;
        std::vector<int> param;  // conditions of all transitions, in order
        std::vector<size_t> firstCondition;
        size_t paramCount = SIZE_MAX;  // params_.size() the parameter indices were found for
    };
    Resolved resolved_;
    void Enter(int stateIndex, float normalizedTime);
    void RestoreRest();
    float StateLength(const AnimatorState& s) const;
    Bone* FindBone(std::string_view name);
    size_t BoneIndex(std::string_view name);  // the bone's entry, made on first use
    Bone* BoneOfCall(size_t call, std::string_view name);
    std::vector<size_t> poseCalls_;  // the bone entry each call of the clip's pose went to last

    std::vector<Param> params_;
    std::vector<Bone> bones_;
    int state_ = -1;
    const ClipInfo* clip_ = nullptr;  // the current state's clip, resolved once on entry
    float stateTime_ = 0.0f;
};

// Steps every enabled animator in the animation phase.
class AnimationSystem final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Animation;
    void Step(float deltaTime) override;
    void Add(Animator* a);
    void Remove(Animator* a);
    size_t count() const { return animators_.size(); }

private:
    std::vector<Ref<Animator>> animators_;
};

}  // namespace eng
