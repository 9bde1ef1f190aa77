/*
 * Shows the settings panel with a short scale-up tween and hides it at once on close.
 */
#include "game/ui/AyarlarPNL.h"

#include "content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

REGISTER_COMPONENT(AyarlarPNL, [](auto& f) {
    f.Method("Open", &AyarlarPNL::Open);
    f.Method("Close", &AyarlarPNL::Close);
});

namespace {
constexpr const char* kTweenId = "AyarlarPNL";
}

void AyarlarPNL::Open() {
    // Ends a tween left from an earlier opening before the scale is set anew, so two never drive
    // it together.
    eng::Tweens::Kill(kTweenId, true);
    gameObject()->SetActive(true);
    transform().SetLocalScale(glm::vec3(kOpenFromScale));
    eng::DOScale(transform(), 1.0f, kOpenSeconds).SetEase(eng::Ease::OutBack).SetId(kTweenId);
}

void AyarlarPNL::Close() {
    eng::Tweens::Kill(kTweenId, true);
    gameObject()->SetActive(false);
}
