/*
 * Runs a state machine per animator and lets the current state's clip pose the bones.
 * AnimationSystem::Step ticks the enabled animators; a tick advances the state's time, takes at
 * most one transition and then calls the clip with a ClipPose. The ClipPose looks its bones up in
 * the animator, which records each bone's rest transform on first lookup and writes poses relative
 * to it. Entering a different state puts the known bones back to rest first. Parameters of every
 * type are stored as floats, and names in the controller are resolved to indexes before
 * transitions are tested.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/gfx/Mesh.h"

namespace eng {

namespace {

// GetCurrentStateName returns a reference, so its empty result has to be an object that outlives
// the call.
const std::string kNoState;

// Depth first: a child's whole subtree is searched before its next sibling, and the first match
// wins when names repeat. The root itself is not tested.
GameObject* FindDescendant(GameObject* root, const std::string& name) {
    for (Transform* ch : root->transform().children()) {
        GameObject* go = ch->gameObject();
        if (go->name == name) return go;
        if (GameObject* deeper = FindDescendant(go, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

// --- parameters ---

Animator::Param& Animator::Slot(const std::string& name, AnimatorParameterType type) {
    // An existing slot keeps its type, and the type argument counts only for a new one. SetBool on
    // a parameter declared as a trigger therefore still leaves a trigger, which Tick clears when a
    // transition uses it.
    for (Param& p : params_)
        if (p.name == name) return p;
    params_.push_back({name, type, 0.0f});
    return params_.back();
}

const Animator::Param* Animator::FindParam(const std::string& name) const {
    for (const Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

// The value stays 1 until a transition with a condition on it is taken or ResetTrigger is called,
// so a trigger set early waits for its transition.
void Animator::SetTrigger(const std::string& n) {
    Slot(n, AnimatorParameterType::Trigger).value = 1.0f;
}
void Animator::ResetTrigger(const std::string& n) {
    Slot(n, AnimatorParameterType::Trigger).value = 0.0f;
}
void Animator::SetBool(const std::string& n, bool v) {
    Slot(n, AnimatorParameterType::Bool).value = v ? 1.0f : 0.0f;
}
void Animator::SetInteger(const std::string& n, int v) {
    // A float holds whole numbers exactly only up to 16777216; larger ones may be rounded.
    Slot(n, AnimatorParameterType::Int).value = static_cast<float>(v);
}
void Animator::SetFloat(const std::string& n, float v) {
    Slot(n, AnimatorParameterType::Float).value = v;
}

bool Animator::GetTrigger(const std::string& n) const {
    const Param* p = FindParam(n);
    return p && p->value != 0.0f;
}
bool Animator::GetBool(const std::string& n) const {
    return GetTrigger(n);
}
int Animator::GetInteger(const std::string& n) const {
    const Param* p = FindParam(n);
    // Rounds to the nearest whole number, so a stored 2.6 reads as 3.
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}
float Animator::GetFloat(const std::string& n) const {
    const Param* p = FindParam(n);
    return p ? p->value : 0.0f;
}

// --- states ---

void Animator::SetController(AnimatorControllerRef c) {
    // Has to come before the new controller's first clip runs, so that the old clip's pose is
    // gone. Parameter values set under the old controller are dropped as well, and the new
    // defaults take their place.
    RestoreRest();
    controller = std::move(c);
    params_.clear();
    state_ = -1;
    clip_ = nullptr;
    stateTime_ = 0.0f;
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters)
        params_.push_back({p.name, p.type, p.defaultValue});
    const int def = controller->DefaultStateIndex();
    if (def >= 0) Enter(def, 0.0f);
}

void Animator::Awake() {
    // The state check keeps a state that was entered before Awake, along with its time and
    // parameters.
    if (controller && state_ < 0) SetController(controller);
}

void Animator::OnEnable() {
    Engine::Get().GetSystem<AnimationSystem>().Add(this);
}

void Animator::OnDisable() {
    // Only the ticking stops: state, time and parameters stay, so enabling the animator again
    // resumes where it was.
    if (AnimationSystem* s = Engine::Get().TryGetSystem<AnimationSystem>()) s->Remove(this);
}

const AnimatorState* Animator::currentState() const {
    if (!controller || state_ < 0 || static_cast<size_t>(state_) >= controller->states.size()) return nullptr;
    return &controller->states[static_cast<size_t>(state_)];
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    const AnimatorState* s = currentState();
    return layer == 0 && s ? s->name : kNoState;
}

bool Animator::IsInState(const std::string& n) const {
    const AnimatorState* s = currentState();
    return s && s->name == n;
}

// The state's own length comes first, then the clip's default, then 1 second. The result is above
// zero in every case, which lets callers divide by it.
float Animator::StateLength(const AnimatorState& s) const {
    if (s.length > 0.0f) return s.length;
    // The current state's clip was found on entry.
    const ClipInfo* clip = &s == currentState() ? clip_ : s.clip.empty() ? nullptr : AnimClips::Find(s.clip);
    return clip && clip->defaultLength > 0.0f ? clip->defaultLength : 1.0f;
}

float Animator::normalizedTime() const {
    const AnimatorState* s = currentState();
    // Not wrapped for loops: 2.0 s into a looping state of 0.8 s gives 2.5, that is, two full
    // cycles and a half.
    return s ? stateTime_ / StateLength(*s) : 0.0f;
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!controller) {
        spdlog::warn("Animator on '{}': Play('{}') without a controller", name(), stateName);
        return;
    }
    // An unknown name leaves the current state playing. Naming the current state restarts its time
    // without a return to rest.
    const int i = controller->StateIndex(stateName);
    if (i < 0) {
        spdlog::warn("Animator on '{}': no state '{}' in '{}'", name(), stateName, controller->name);
        return;
    }
    Enter(i, normalizedTime);
}

void Animator::Enter(int stateIndex, float normalizedTime) {
    // A new state starts from the rest pose, so bones the old clip moved do not stay bent.
    if (stateIndex != state_) RestoreRest();
    state_ = stateIndex;
    const AnimatorState& s = controller->states[static_cast<size_t>(stateIndex)];
    clip_ = s.clip.empty() ? nullptr : AnimClips::Find(s.clip);
    // state_ and clip_ must be set by now, because StateLength uses clip_ only for the current
    // state. Entering a 0.8 s state at 0.5 starts it at 0.4 s; a negative start counts as 0.
    stateTime_ =
        std::max(0.0f, normalizedTime) * StateLength(controller->states[static_cast<size_t>(stateIndex)]);
}

bool Animator::ConditionHolds(const AnimatorCondition& c, float v) {
    switch (c.mode) {
        case ConditionMode::If:
            return v != 0.0f;
        case ConditionMode::IfNot:
            return v == 0.0f;
        case ConditionMode::Equals:
            // An exact float comparison, which suits whole numbers and bools better than computed
            // fractions.
            return v == c.threshold;
        case ConditionMode::NotEqual:
            return v != c.threshold;
        case ConditionMode::Greater:
            return v > c.threshold;
        case ConditionMode::Less:
            return v < c.threshold;
    }
    return false;
}

void Animator::Resolve() {
    // The indexes are rebuilt only when the controller changes, which spares each tick the name
    // searches for states.
    if (resolved_.controller != controller.get()) {
        resolved_ = {};
        resolved_.controller = controller.get();
        for (const AnimatorTransition& t : controller->transitions) {
            const bool anyState = t.from.empty() || t.from == "*";
            const int from = anyState ? kAnyState : controller->StateIndex(t.from);
            // An unknown source name needs its own mark: taken for kAnyState, the transition could
            // fire from every state.
            resolved_.from.push_back(from < 0 && !anyState ? kNoSuchState : from);
            resolved_.to.push_back(t.to.empty() ? controller->DefaultStateIndex() : controller->StateIndex(t.to));
            resolved_.firstCondition.push_back(resolved_.param.size());
            // The conditions of all transitions share one flat array. If the first transition has
            // two and the second has one, they start at 0 and 2 and the array has three places. A
            // place of -1 means the parameter does not exist yet.
            resolved_.param.resize(resolved_.param.size() + t.conditions.size(), -1);
        }
    }
    // Parameters are added on first use; their places never change until the controller does.
    if (resolved_.paramCount == params_.size()) return;
    resolved_.paramCount = params_.size();
    // k runs through the conditions in the same order as the places were laid out above; the two
    // loops must stay in step.
    size_t k = 0;
    for (const AnimatorTransition& t : controller->transitions)
        for (const AnimatorCondition& c : t.conditions) {
            const Param* p = FindParam(c.parameter);
            // Stores an index and not a pointer, since params_ may move in memory when it grows.
            resolved_.param[k++] = p ? static_cast<int>(p - params_.data()) : -1;
        }
}

bool Animator::TransitionReady(size_t i) const {
    const AnimatorTransition& t = controller->transitions[i];
    const int from = resolved_.from[i];
    if (from == kNoSuchState || (from >= 0 && from != state_)) return false;
    // An any-state transition does not re-enter the state it leads to, unless it says so.
    if (from == kAnyState && !t.canTransitionToSelf && state_ >= 0 && resolved_.to[i] == state_) return false;
    // With an exit time of 0.9, a 1.5 s state cannot leave before 1.35 s. As the time is not
    // wrapped, the gate then stays open for later cycles of a loop too.
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    const size_t first = resolved_.firstCondition[i];
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const int p = resolved_.param[first + k];
        // All conditions must hold. A parameter that does not exist reads as 0, so IfNot holds for
        // it and If does not.
        if (!ConditionHolds(t.conditions[k], p >= 0 ? params_[static_cast<size_t>(p)].value : 0.0f)) return false;
    }
    return true;
}

void Animator::Tick(float dt) {
    const AnimatorState* s = currentState();
    if (!s) return;
    stateTime_ += dt * speed * s->speed;
    Resolve();

    // List order is priority: the first ready transition with a valid target wins, and the others
    // wait for a later tick.
    for (size_t i = 0; i < controller->transitions.size(); ++i) {
        const AnimatorTransition& t = controller->transitions[i];
        if (!TransitionReady(i)) continue;
        const int to = resolved_.to[i];
        if (to < 0) continue;  // a bad reference in the data; Validate() reports it
        // Only the triggers of the transition being taken are used up; those that others wait for
        // stay set.
        for (const AnimatorCondition& c : t.conditions) {
            const Param* p = FindParam(c.parameter);
            if (p && p->type == AnimatorParameterType::Trigger) ResetTrigger(c.parameter);
        }
        Enter(to, 0.0f);
        // The clip below must be posed with the new state's length and params, so s cannot keep
        // pointing to the old one.
        s = currentState();
        break;
    }

    // A state without a clip still keeps time and takes transitions, but moves no bones.
    if (!clip_ || !clip_->pose) return;
    const float len = StateLength(*s);
    // The remainder by floor: fmod's exact remainder costs more the further into the state it is,
    // and a looping idle runs for the whole day.
    const float t = s->loop ? std::max(0.0f, stateTime_ - len * std::floor(stateTime_ / len)) : std::min(stateTime_, len);
    // With a length of 0.8 s, a time of 2.0 s in a looping state gives t = 2.0 - 0.8 * 2 = 0.4,
    // while a state that does not loop is held at 0.8. A new ClipPose each tick also starts the
    // bone call count at 0 again, as BoneOfCall expects.
    ClipPose pose(*this, *s, t, len);
    clip_->pose(pose);
}

// --- bones ---

Animator::Bone* Animator::FindBone(std::string_view boneName) {
    // Leaves the call list alone, so a clip may ask HasBone without shifting the numbers of its
    // pose calls. Use the returned pointer at once, as a later lookup can add to bones_.
    const size_t i = BoneIndex(boneName);
    // A bone destroyed since (or never found) reads as missing until Rebind.
    return bones_[i].object ? &bones_[i] : nullptr;
}

Animator::Bone* Animator::BoneOfCall(size_t call, std::string_view boneName) {
    // A clip names its bones in the same order every frame: the bone of the same call is the likely one.
    if (call < poseCalls_.size()) {
        Bone& b = bones_[poseCalls_[call]];
        // The name check catches a change of clip. The first call of walk is legL but that of
        // stand is body, so the remembered bone is rejected and the search below replaces it.
        if (b.name == boneName) return b.object ? &b : nullptr;
    } else {
        poseCalls_.resize(call + 1, 0);
    }
    const size_t i = BoneIndex(boneName);
    poseCalls_[call] = i;
    return bones_[i].object ? &bones_[i] : nullptr;
}

size_t Animator::BoneIndex(std::string_view boneName) {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == boneName) return i;
    // A name that is not found is stored too, without an object, so the hierarchy is searched once
    // for it and not every frame.
    Bone b;
    b.name = boneName;
    GameObject* go =
        (boneName.empty() || boneName == "self") ? gameObject() : FindDescendant(gameObject(), b.name);
    if (go) {
        b.object = go;
        // Rest is whatever the transform holds at this first lookup, which comes before the clip's
        // own write to the bone.
        b.restPosition = go->transform().localPosition();
        b.restRotation = go->transform().localRotation();
        b.restScale = go->transform().localScale();
    }
    bones_.push_back(b);
    return bones_.size() - 1;
}

// Puts back position, rotation and scale only; blend-shape weights stay as last set.
void Animator::RestoreRest() {
    for (Bone& b : bones_) {
        GameObject* go = b.object.get();
        if (!go) continue;
        go->transform().SetLocalPosition(b.restPosition);
        go->transform().SetLocalRotation(b.restRotation);
        go->transform().SetLocalScale(b.restScale);
    }
}

void Animator::Rebind() {
    // Must come before the clear, or the next lookup would record a posed bone as its rest. The
    // call list goes as well, because its entries are indexes into bones_.
    RestoreRest();
    bones_.clear();
    poseCalls_.clear();
}

ClipPose::ClipPose(Animator& a, const AnimatorState& s, float time, float length)
    : animator_(a), state_(s), time_(time), length_(length) {}

float ClipPose::Param(const std::string& n, float fallback) const {
    auto it = state_.params.find(n);
    return it == state_.params.end() ? fallback : it->second;
}

std::string ClipPose::Target(const std::string& fallback) const {
    return state_.target.empty() ? fallback : state_.target;
}

bool ClipPose::HasBone(std::string_view bone) const {
    return animator_.FindBone(bone) != nullptr;
}

// The turn applies in the bone's rest frame. A second call for the same bone in a frame replaces
// the first and does not add to it. The call is counted even if the bone is missing, which keeps
// later calls on their own numbers.
void ClipPose::Rotate(std::string_view bone, const glm::vec3& euler) {
    if (auto* b = animator_.BoneOfCall(call_++, bone))
        b->object->transform().SetLocalRotation(b->restRotation * QuatFromEuler(euler));
}

void ClipPose::Offset(std::string_view bone, const glm::vec3& offset) {
    if (auto* b = animator_.BoneOfCall(call_++, bone)) b->object->transform().SetLocalPosition(b->restPosition + offset);
}

void ClipPose::Scale(std::string_view bone, const glm::vec3& factor) {
    if (auto* b = animator_.BoneOfCall(call_++, bone)) b->object->transform().SetLocalScale(b->restScale * factor);
}

// The weight is absolute, unlike the other pose calls, and a bone without a MeshRenderer is passed
// over.
void ClipPose::BlendWeight(std::string_view bone, int shape, float weight) {
    if (auto* b = animator_.BoneOfCall(call_++, bone))
        if (auto* r = b->object->GetComponent<MeshRenderer>()) r->SetBlendShapeWeight(shape, weight);
}

// --- system ---

void AnimationSystem::Add(Animator* a) {
    for (const Ref<Animator>& r : animators_)
        if (r.get() == a) return;
    animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) {
    // Also sweeps out entries whose animator no longer exists.
    std::erase_if(animators_, [a](const Ref<Animator>& r) { return !r || r.get() == a; });
}

void AnimationSystem::Step(float dt) {
    // Index loop: a clip may enable another animator, which joins the list for the next frame.
    const size_t n = animators_.size();
    // The size is checked again on each pass because a tick can disable an animator and so shorten
    // the list.
    for (size_t i = 0; i < n && i < animators_.size(); ++i) {
        Animator* a = animators_[i].get();
        if (a && a->isActiveAndEnabled()) a->Tick(dt);
    }
}

}  // namespace eng
