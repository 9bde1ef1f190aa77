/*
 * Slides a piece of rubbish to its spot and then detaches its smoke there, which is why removal
 * has to destroy the smoke separately from the piece.
 */
#include "game/rooms/cop.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

void cop::Yerlestir(eng::Transform& spawnPos) {
    eng::Ref<cop> self(this);
    eng::DOMove(transform(), spawnPos.position(), 0.1f)
        .SetEase(eng::Ease::Linear)
        .OnComplete([self] {
            // The piece may be destroyed during the slide; the Ref then gives null and the
            // callback does nothing.
            cop* c = self.get();
            if (!c) return;
            if (eng::GameObject* duman = c->yesilDumanEfekti.get())
                duman->transform().SetParent(nullptr, /*worldPositionStays=*/true);
        });
}

void cop::Sil() {
    if (eng::GameObject* duman = yesilDumanEfekti.get()) eng::Destroy(duman);
    eng::Destroy(gameObject());
}

REGISTER_COMPONENT(cop, [](auto& f) { f.Field("yesilDumanEfekti", &cop::yesilDumanEfekti); });
REGISTER_COMPONENT(duvar, [](auto& f) { f.Field("EsyaYerlesmeAcisi", &duvar::EsyaYerlesmeAcisi); });
