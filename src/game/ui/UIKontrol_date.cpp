// Date and day-counter labels.
#include <cstdio>

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/ui/UIKontrol.h"

namespace {

void Pulse(eng::Text* label, const char* tag) {
    if (!label) return;
    // Finishing the earlier pulse under this tag brings the label back to its resting scale, so
    // quick repeated changes don't punch from an enlarged size.
    eng::Tweens::Complete(tag);
    eng::DOPunchScale(label->gameObject(), glm::vec3(0.2f), 0.3f, 10, 1.0f).SetId(tag);
}

}  // namespace

std::string UIKontrol::DateText(int32_t gun, int32_t ay, int32_t yil) {
    char buf[48];
    // Day and month are padded to two digits, so 5, 3, 2024 gives "05/03/2024"; even three extreme
    // int32 values fit the buffer.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%d", gun, ay, yil);
    return buf;
}

void UIKontrol::TarihGoster(int32_t gun, int32_t ay, int32_t yil, int32_t nextDay, bool isANimasyonlu) {
    if (eng::Text* t = tarih_txt.get()) t->text = DateText(gun, ay, yil);
    if (eng::Text* t = nextDay_txt.get()) t->text = std::to_string(nextDay);
    if (!isANimasyonlu) return;
    Pulse(tarih_txt.get(), "tarih");
    Pulse(nextDay_txt.get(), "next");
}
