/*
 * Feeds look input into two transforms: pitch goes to the camera itself, yaw to the body above it.
 * Each frame Update sets the dividing line, lets NoteFinger record which touches began as look
 * drags, and then passes their movement to Turn, unless a panel, the check-in view or a flag on
 * Move holds the view still. xRotation holds the pitch from which the next drag continues.
 */
#include "game/player/KameraKontrol.h"

#include <algorithm>

#include "content/Registry.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"
#include "game/player/Move.h"

REGISTER_COMPONENT(KameraKontrol, [](auto& f) {
    f.Field("playerPos", &KameraKontrol::playerPos);
    f.Field("dolabaBakmaYeri", &KameraKontrol::dolabaBakmaYeri);
    f.Field("ayarlarLookSlider", &KameraKontrol::ayarlarLookSlider);
    f.Method("LookSensitive", &KameraKontrol::LookSensitive);
});

namespace {

glm::quat Pitch(float degrees) {
    return eng::QuatFromEuler({degrees, 0.0f, 0.0f});
}

}  // namespace

// Writes the default on the first run so the key exists afterwards. Vertical speed is set 2 below
// the sideways speed, so the default 8 gives 6; LookSensitive must keep the same offset. The
// slider is set without notifying, so that loading the value does not count as a change by the
// player.
void KameraKontrol::Awake() {
    tr = &transform();
    parent = transform().parent();
    float hassasiyet = kDefaultSensitivity;
    if (eng::Prefs::HasKey(kLookSensitiveKey))
        hassasiyet = eng::Prefs::GetFloat(kLookSensitiveKey, kDefaultSensitivity);
    else
        eng::Prefs::SetFloat(kLookSensitiveKey, kDefaultSensitivity);
    sagSolBakmaHizi = hassasiyet;
    yukariAsagiBakmaHizi = hassasiyet - 2.0f;
    if (eng::Slider* s = ayarlarLookSlider.get()) s->SetValueWithoutNotify(hassasiyet);
}

void KameraKontrol::LookSensitive() {
    const eng::Slider* s = ayarlarLookSlider.get();
    if (!s) return;
    const float v = s->value();
    sagSolBakmaHizi = v;
    yukariAsagiBakmaHizi = v - 2.0f;
    eng::Prefs::SetFloat(kLookSensitiveKey, v);
}

void KameraKontrol::NoteFinger(const eng::Touch& t) {
    if (t.phase == eng::TouchPhase::Began) {
        const bool lookSide = t.position.x > ekraninYarisi;
        eng::Engine* e = eng::Engine::TryGet();
        const bool onControl = e && e->GetSystem<eng::UISystem>().IsPointerOverUI(t.fingerId);
        if (!lookSide || onControl) return;
        // Takes the first free slot and stops; with all ten in use, a further finger is ignored
        // and cannot turn the view.
        for (LookFinger& f : lookFingers_)
            if (!f.used) {
                f = {t.fingerId, true};
                return;
            }
    } else if (!eng::IsTouchDown(t.phase)) {
        for (LookFinger& f : lookFingers_)
            if (f.used && f.id == t.fingerId) f.used = false;
    }
}

bool KameraKontrol::IsLookFinger(int id) const {
    return std::any_of(lookFingers_.begin(), lookFingers_.end(),
                       [id](const LookFinger& f) { return f.used && f.id == id; });
}

// At the default speeds and a dt of 0.02, a drag of (10, 5) turns the body 1.6 degrees and lowers
// xRotation by 0.6, tilting the view up. The yaw is multiplied on the left so that it turns about
// the world's vertical axis.
void KameraKontrol::Turn(glm::vec2 delta, float dt) {
    xRotation = std::clamp(xRotation - delta.y * yukariAsagiBakmaHizi * dt, -kPitchLimit, kPitchLimit);
    tr->SetLocalRotation(Pitch(xRotation));
    if (!parent) return;
    rotation = glm::angleAxis(glm::radians(delta.x * sagSolBakmaHizi * dt), glm::vec3(0, 1, 0));
    parent->SetRotation(rotation * parent->rotation());
}

void KameraKontrol::Update() {
    const auto& input = eng::InputSystem::Get();
    ekraninYarisi = kLookSideFraction * static_cast<float>(eng::Screen::width());
    // Fingers are followed even while looking is suspended, so one lifted meanwhile is forgotten.
    for (const eng::Touch& t : input.touches()) NoteFinger(t);
    if (isCheckIn || isPNLAcik) return;
    // The view also holds still while a viewpoint has the player (the bar cabinet, the order computer).
    if (const Move* m = parent ? parent->gameObject()->GetComponent<Move>() : nullptr;
        m && (m->isPCBakiliyor || m->isDolabaBakiliyor || m->isSiparisVeriliyor))
        return;
    const float dt = eng::Time::deltaTime();
    for (const eng::Touch& t : input.touches()) {
        parmak = t;
        if (t.phase == eng::TouchPhase::Moved && t.position.x > ekraninYarisi && IsLookFinger(t.fingerId))
            Turn(t.deltaPosition, dt);
    }
    // A gamepad's right stick looks like a drag.
    if (const glm::vec2 stick = input.lookDelta(); stick != glm::vec2(0.0f)) Turn(stick, dt);
}

void KameraKontrol::SetPitch(float pitch) {
    // Not clamped, like KameraninXAcisiniDegistir: rubbish at the feet lies below -50; the next drag
    // brings the pitch back within the limits.
    xRotation = pitch;
    tr->SetLocalRotation(Pitch(xRotation));
}

// xRotation takes the final angle at once rather than when the tween ends, so a later drag
// continues from aci.
void KameraKontrol::KameraninXAcisiniDegistir(float aci) {
    eng::DOLocalRotateQuaternion(*tr, Pitch(aci), 0.3f);
    xRotation = aci;
}

void KameraKontrol::PCBasinaGit() {
    isCheckIn = true;
    if (parent) {
        if (eng::GameObject* p = playerPos.get()) eng::DOMove(*parent, p->transform().position(), 1.0f);
        eng::DORotateQuaternion(*parent, glm::quat(1, 0, 0, 0), 1.0f);
    }
    eng::DOLocalRotateQuaternion(*tr, Pitch(22.0f), 1.0f);
}

// PCBasinaGit leaves xRotation untouched, so it is zeroed here to match the level view this tween
// ends in; otherwise the next drag would jump back to the old pitch.
void KameraKontrol::NotCheckInPos() {
    isCheckIn = false;
    eng::DORotateQuaternion(*tr, glm::quat(1, 0, 0, 0), 0.4f);
    xRotation = 0.0f;
    rotation = glm::quat(1, 0, 0, 0);
}

void KameraKontrol::DolabaBakmaYerineGit() {
    eng::GameObject* yer = dolabaBakmaYeri.get();
    if (!yer) return;
    if (parent) eng::DOMove(*parent, yer->transform().position(), 1.0f);
    eng::DORotateQuaternion(*tr, yer->transform().rotation(), 1.0f);
    eng::DOLocalRotateQuaternion(*tr, Pitch(45.0f), 1.0f);
}
