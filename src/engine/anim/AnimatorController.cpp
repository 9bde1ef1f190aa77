/*
 * Looks up states by name in a controller's plain data and checks that data for broken references.
 * Lookups scan the state list in order and give an index, with -1 for no match. The pointer
 * lookup, the default state and the checks all build on that index.
 */
#include "engine/anim/AnimatorController.h"

#include <set>

#include "engine/anim/AnimClips.h"

namespace eng {

int AnimatorController::StateIndex(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

const AnimatorState* AnimatorController::FindState(const std::string& stateName) const {
    const int i = StateIndex(stateName);
    // Points into `states`, so the result goes stale once that vector is changed.
    return i < 0 ? nullptr : &states[static_cast<size_t>(i)];
}

int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    // A default name that matches no state gives -1, not the first state; Validate relies on this
    // to report it.
    return StateIndex(defaultState);
}

std::string AnimatorController::Validate() const {
    const std::string who = "animator controller '" + name + "': ";
    if (states.empty()) return who + "has no states";
    std::set<std::string> seen;
    for (const AnimatorState& s : states) {
        if (!seen.insert(s.name).second) return who + "state '" + s.name + "' is defined twice";
        if (!s.clip.empty() && !AnimClips::Find(s.clip))
            return who + "state '" + s.name + "' uses unknown clip '" + s.clip + "'";
    }
    if (DefaultStateIndex() < 0) return who + "default state '" + defaultState + "' does not exist";
    for (const AnimatorTransition& t : transitions) {
        if (!t.from.empty() && t.from != "*" && StateIndex(t.from) < 0)
            return who + "transition from unknown state '" + t.from + "'";
        if (!t.to.empty() && StateIndex(t.to) < 0) return who + "transition to unknown state '" + t.to + "'";
        // An empty condition list holds trivially, so without an exit time nothing would delay
        // this transition.
        if (t.conditions.empty() && !t.hasExitTime)
            return who + "transition " + t.from + " -> " + t.to + " has neither a condition nor an exit time";
    }
    return {};
}

}  // namespace eng
