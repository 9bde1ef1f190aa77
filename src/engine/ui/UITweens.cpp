#include "engine/ui/UITweens.h"

#include <cstdlib>

namespace eng {
namespace {

// A tween on one field of a widget component, alive as long as the widget's object.
template <class T, class W, class Field>
TweenHandle FieldTween(W& widget, Field field, T end, float duration) {
    Ref<W> ref(&widget);
    auto get = [ref, field]() -> T { return ref ? field(*ref) : T{}; };
    auto set = [ref, field](T v) {
        if (W* w = ref.get()) field(*w) = v;
    };
    return TweenTo<T>(widget.gameObject()->instanceId(), get, set, end, duration);
}

}  // namespace

TweenHandle DOFade(Graphic& g, float alpha, float duration) {
    return FieldTween<float>(
        g, [](Graphic& w) -> float& { return w.color.w; }, alpha, duration);
}

TweenHandle DOFade(CanvasGroup& group, float alpha, float duration) {
    return FieldTween<float>(
        group, [](CanvasGroup& w) -> float& { return w.alpha; }, alpha, duration);
}

TweenHandle DOColor(Graphic& g, Color color, float duration) {
    return FieldTween<glm::vec4>(
        g, [](Graphic& w) -> glm::vec4& { return w.color; }, color, duration);
}

TweenHandle DOFillAmount(Image& image, float amount, float duration) {
    return FieldTween<float>(
        image, [](Image& w) -> float& { return w.fillAmount; }, amount, duration);
}

TweenHandle DOAnchorPos(RectTransform& rt, glm::vec2 position, float duration) {
    return FieldTween<glm::vec2>(
        rt, [](RectTransform& w) -> glm::vec2& { return w.anchoredPosition; }, position, duration);
}

TweenHandle DOAnchorPosX(RectTransform& rt, float x, float duration) {
    return FieldTween<float>(
        rt, [](RectTransform& w) -> float& { return w.anchoredPosition.x; }, x, duration);
}

TweenHandle DOAnchorPosY(RectTransform& rt, float y, float duration) {
    return FieldTween<float>(
        rt, [](RectTransform& w) -> float& { return w.anchoredPosition.y; }, y, duration);
}

std::string FormatThousands(int value) {
    // Work on the magnitude as unsigned so INT_MIN is fine.
    unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (value < 0) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

TweenHandle DOCounter(Text& label, int from, int to, float duration,
                      std::function<std::string(int)> formatter) {
    if (!formatter) formatter = [](int v) { return std::to_string(v); };
    Ref<Text> ref(&label);
    auto get = [from] { return from; };
    auto set = [ref, formatter = std::move(formatter)](int v) {
        if (Text* t = ref.get()) t->text = formatter(v);
    };
    return TweenTo<int>(label.gameObject()->instanceId(), get, set, to, duration);
}

}  // namespace eng
