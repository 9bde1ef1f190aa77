/*
 * Plays the door's opening or closing state only when dolapAcikMi changes, so a repeated call does
 * not start the same state again.
 */
#include "game/bar/Dolap.h"

#include "content/AnimatorData.h"
#include "content/Registry.h"

void Dolap::DolabiAc() {
    if (dolapAcikMi) return;
    dolapAcikMi = true;
    if (eng::Animator* a = anim.get()) a->Play("dolapAcma");
}

void Dolap::DolabiKapat() {
    if (!dolapAcikMi) return;
    dolapAcikMi = false;
    if (eng::Animator* a = anim.get()) a->Play("dolapKapama");
}

REGISTER_COMPONENT(Dolap, [](auto& f) {
    f.Field("anim", &Dolap::anim);
    content::PlaysStates(f, &Dolap::anim, {"dolapAcma", "dolapKapama"});
});
