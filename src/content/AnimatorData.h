#pragma once
// Animator controllers in the data, and the load-time check that a component only plays states its
// animator's controller has:
//
//     REGISTER_COMPONENT(Dolap, [](auto& f) {
//         f.Field("anim", &Dolap::anim);
//         content::PlaysStates(f, &Dolap::anim, {"dolapAcma", "dolapKapama"});
//     });
//     content::PlaysStatesInChildren(f, {"yuru", "odeme"});   // the animator on the object or below it
#include <string>
#include <vector>

#include "content/Registry.h"
#include "engine/anim/Animator.h"

namespace content {

// Fails (naming the animator's object and the first missing state) unless `a`'s controller has every
// state. An animator without a controller fails too; a missing animator passes when `optional`.
bool CheckAnimatorStates(const eng::Animator* a, const std::vector<std::string>& states, bool optional,
                         ReadContext& c);

// The animator in `member` (when set) plays these states.
template <class T, class C>
void PlaysStates(FieldTable<T>& f, eng::Ref<eng::Animator> C::*member, std::vector<std::string> states) {
    f.Check([member, states](const T& self, ReadContext& c) {
        return CheckAnimatorStates((self.*member).get(), states, true, c);
    });
}

// The component plays these states on the first animator of its object or its children, which must exist.
template <class T>
void PlaysStatesInChildren(FieldTable<T>& f, std::vector<std::string> states) {
    f.Check([states](const T& self, ReadContext& c) {
        return CheckAnimatorStates(self.gameObject()->template GetComponentInChildren<eng::Animator>(true),
                                   states, false, c);
    });
}

}  // namespace content
