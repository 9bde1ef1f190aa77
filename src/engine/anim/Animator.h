#pragma once
#include <string>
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
    bool ConditionHolds(const AnimatorCondition& c) const;
    bool TransitionReady(const AnimatorTransition& t) const;
    void Enter(int stateIndex, float normalizedTime);
    void RestoreRest();
    float StateLength(const AnimatorState& s) const;
    Bone* FindBone(const std::string& name);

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
