/*
 * Starts a single linear tween along the points and lets its completion callback switch the
 * component off; with no points it switches off at once and the object stays.
 */
#include "game/guests/YolHareketi.h"

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TransformTweens.h"

void YolHareketi::Start() {
    if (noktalar.empty()) {
        SetEnabled(false);
        return;
    }
    // The callback holds a reference, not a bare pointer, so it can tell when the component is
    // gone before the tween ends.
    eng::Ref<YolHareketi> self(this);
    tween_ = eng::DOPath(transform(), noktalar, sure, eng::PathOptions{.local = false, .lookAhead = 0.02f})
                 .SetEase(eng::Ease::Linear)
                 .OnComplete([self] {
                     YolHareketi* y = self.get();
                     if (!y) return;
                     y->SetEnabled(false);
                     if (y->sondaYokEt) eng::Destroy(y->gameObject());
                 });
}

REGISTER_COMPONENT(YolHareketi, [](auto& f) {
    f.Field("noktalar", &YolHareketi::noktalar);
    f.Field("sure", &YolHareketi::sure);
    f.Field("sondaYokEt", &YolHareketi::sondaYokEt);
});
