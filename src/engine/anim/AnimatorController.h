#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Plain data describing an animator, so scenes can load controllers from their files.

enum class AnimatorParameterType : uint8_t { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

enum class ConditionMode : uint8_t {
    If,      // bool true, or trigger set (the transition consumes the trigger)
    IfNot,   // bool false
    Equals,  // int or float == threshold
    NotEqual,
    Greater,
    Less,
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;                           // a state name, or "" / "*" for any state
    std::string to;                             // "" goes to the default state
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;                   // also wait until `from` reaches exitTime (normalized)
    float exitTime = 1.0f;
    bool canTransitionToSelf = false;  // for any-state transitions into the current state
};

struct AnimatorState {
    std::string name;
    std::string clip;  // a name registered with AnimClips; empty: the state poses nothing
    bool loop = true;
    float speed = 1.0f;
    float length = 0.0f;  // seconds of one cycle; 0 takes the clip's own length
    std::string target;   // the bone a single-bone clip moves (doors: "hinge"); empty: the clip's default
    std::map<std::string, float> params;  // clip settings, e.g. {"angle", 95}
};

struct AnimatorController {
    std::string name;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    int StateIndex(const std::string& stateName) const;
    const AnimatorState* FindState(const std::string& stateName) const;
    int DefaultStateIndex() const;
    // The first problem (unknown state in a transition, unknown clip, duplicate state), or "".
    std::string Validate() const;
};
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

}  // namespace eng
