/*
 * Turns the joystick reading into a walk each frame: the input is scaled to a speed, rotated into
 * the body's facing and handed to the character mover. The flags behind Suspended are only read
 * here, and a set one skips the whole update.
 */
#include "game/player/Move.h"

#include "content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/physics/CharacterMover.h"
#include "engine/ui/Graphic.h"
#include "game/player/KameraKontrol.h"

REGISTER_COMPONENT(Move, [](auto& f) {
    f.Field("kameraKontrol", &Move::kameraKontrol);
    f.Field("joy", &Move::joy);
    f.Field("speed", &Move::speed);
    f.Field("allJoyImage", &Move::allJoyImage);
});

void Move::Awake() {
    control = GetComponent<eng::CharacterMover>();
    tr = &transform();
}

bool Move::Suspended() const {
    const KameraKontrol* k = kameraKontrol.get();
    return isPCBakiliyor || isDolabaBakiliyor || isSiparisVeriliyor || (k && k->IsPNLAcik());
}

void Move::Update() {
    if (Suspended()) return;
    const eng::Joystick* j = joy.get();
    X = j ? j->Horizontal() * speed : 0.0f;
    Z = j ? j->Vertical() * speed : 0.0f;
    // With speed 6 and a vertical reading of 1, Z is 6, and a body turned 90 degrees walks along
    // the world's x axis.
    movePos = tr->rotation() * glm::vec3(X, 0.0f, Z);
    if (eng::CharacterMover* m = control.get()) m->SimpleMove(movePos);

    const bool moving = X != 0.0f || Z != 0.0f;
    // isFlu limits recolouring to the frames where walking starts or stops.
    if (moving && !isFlu) {
        isFlu = true;
        SetJoyAlpha(kMovingAlpha);
    } else if (!moving && isFlu) {
        isFlu = false;
        SetJoyAlpha(kStillAlpha);
    }
}

void Move::SetJoyAlpha(float a) {
    for (auto& ref : allJoyImage)
        if (eng::Graphic* g = ref.get()) g->color.a = a;
}
