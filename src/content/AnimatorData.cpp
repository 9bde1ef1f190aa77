// Animators and their controllers as the data writes them (docs/data-format.md, "Animators").
#include "content/AnimatorData.h"

#include <map>

using namespace eng;

namespace content {

// Tests go from animator to controller to state, so each pointer is known to be set before the
// next line uses it.
bool CheckAnimatorStates(const Animator* a, const std::vector<std::string>& states, bool optional,
                         ReadContext& c) {
    // When `optional` is true the || stops before c.Fail, so a null animator passes with no
    // message. PlaysStates passes true; PlaysStatesInChildren passes false.
    if (!a) return optional || c.Fail("needs an Animator on its object or below it");
    if (!a->controller) return c.Fail("the Animator on \"" + a->name() + "\" has no controller");
    // Stops at the first missing name, so one run reports one state. An empty list passes as soon
    // as a controller is present.
    for (const std::string& s : states)
        if (!a->controller->FindState(s))
            return c.Fail("the animator controller \"" + a->controller->name + "\" on \"" + a->name() +
                          "\" has no state \"" + s + "\"");
    return true;
}

}  // namespace content

namespace {

using Params = std::map<std::string, float>;

// Replaces the old content of `out`. If a value fails to read, the entries before it are already
// in `out`, so a caller must not use the map after false.
bool ReadParams(Params& out, const content::Json& j, content::ReadContext& c) {
    if (!j.is_object()) return c.Fail("expected an object of numbers");
    out.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Lives for one pass of the loop, so the key is attached to the context only while its own
        // value is read.
        content::FieldScope s(c, it.key());
        float v = 0;
        if (!content::ReadFloat(v, it.value(), c)) return false;
        out[it.key()] = v;
    }
    return true;
}

// Accepts a controller written in place or a string naming its file; the string "x.json" is turned
// into {"$file": "x.json"} and looked up. Each call builds a new controller, so two animators
// naming one file do not share an object through this function.
bool ReadController(AnimatorControllerRef& out, const content::Json& jIn, content::ReadContext& c) {
    const content::Json* j = &jIn;
    if (jIn.is_string()) {
        // A file holding one controller.
        j = c.External(content::Json{{"$file", jIn.get<std::string>()}});
        if (!j) return false;
    }
    // Comes after the lookup, so the content of a named file must be an object too.
    if (!j->is_object()) return c.Fail("expected a controller object or the data path of one");
    auto controller = std::make_shared<AnimatorController>();
    const content::StructInfo* table = content::Registry::Get().FindStruct(typeid(AnimatorController));
    // The field table is the one REGISTER_STRUCT(AnimatorController) supplies further down; this
    // read depends on that registration.
    if (!content::Registry::Get().ReadFields(*table, controller.get(), *j, c)) return false;
    // Validate needs the filled-in controller, so it runs after ReadFields; an empty string means
    // valid.
    if (std::string why = controller->Validate(); !why.empty()) return c.Fail(why);
    // Assigned last, so a failed read leaves `out` as it was.
    out = std::move(controller);
    return true;
}

}  // namespace

REGISTER_VALUE_TYPE(Params, ReadParams);
REGISTER_ENUM(AnimatorParameterType, {{"Bool", 0}, {"Int", 1}, {"Float", 2}, {"Trigger", 3}});
REGISTER_ENUM(ConditionMode,
              {{"If", 0}, {"IfNot", 1}, {"Equals", 2}, {"NotEqual", 3}, {"Greater", 4}, {"Less", 5}});

REGISTER_STRUCT(AnimatorParameter, [](auto& f) {
    f.Field("name", &AnimatorParameter::name);
    f.Field("type", &AnimatorParameter::type);
    f.Field("default", &AnimatorParameter::defaultValue);
});
REGISTER_STRUCT(AnimatorCondition, [](auto& f) {
    f.Field("parameter", &AnimatorCondition::parameter);
    f.Field("mode", &AnimatorCondition::mode);
    f.Field("threshold", &AnimatorCondition::threshold);
});
REGISTER_STRUCT(AnimatorTransition, [](auto& f) {
    f.Field("from", &AnimatorTransition::from);
    f.Field("to", &AnimatorTransition::to);
    f.Field("conditions", &AnimatorTransition::conditions);
    f.Field("hasExitTime", &AnimatorTransition::hasExitTime);
    f.Field("exitTime", &AnimatorTransition::exitTime);
    f.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
});
REGISTER_STRUCT(AnimatorState, [](auto& f) {
    f.Field("name", &AnimatorState::name);
    f.Field("clip", &AnimatorState::clip);
    f.Field("loop", &AnimatorState::loop);
    f.Field("speed", &AnimatorState::speed);
    f.Field("length", &AnimatorState::length);
    f.Field("target", &AnimatorState::target);
    f.Field("params", &AnimatorState::params);
});
REGISTER_STRUCT(AnimatorController, [](auto& f) {
    f.Field("name", &AnimatorController::name);
    f.Field("defaultState", &AnimatorController::defaultState);
    f.Field("parameters", &AnimatorController::parameters);
    f.Field("states", &AnimatorController::states);
    f.Field("transitions", &AnimatorController::transitions);
});
// Registered for the reference type, while the struct table above describes the object behind it;
// ReadController joins the two.
REGISTER_VALUE_TYPE(AnimatorControllerRef, ReadController);

REGISTER_COMPONENT(Animator, [](auto& f) {
    f.Field("controller", &Animator::controller);
    f.Field("speed", &Animator::speed);
    f.Check([](const Animator& a, content::ReadContext& c) {
        return a.controller != nullptr || c.Fail("an Animator needs a \"controller\"");
    });
});
