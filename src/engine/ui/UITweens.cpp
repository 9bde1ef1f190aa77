/*
 * Builds UI tweens from two pieces. FieldTween animates one data member of a widget through a
 * getter and a setter, and ScreenMoveBody steers a RectTransform towards a screen point that it
 * asks a callable for at each step. Both are registered under the instance id of the widget's
 * GameObject and reach the component through a Ref, so a step that finds the component gone
 * changes nothing. Most of the DO functions only pick the field or the target; DOCounter instead
 * writes formatted text into a label.
 */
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

// Flies a widget's pivot to a screen point that is asked for again every step.
template <class Target>
class ScreenMoveBody final : public TweenBody {
public:
    ScreenMoveBody(RectTransform& rt, Target target) : rt_(&rt), target_(std::move(target)) {}
    // The start is kept in screen pixels, so Apply blends two points of the same space whatever
    // the parent does during the flight.
    void Capture() override {
        if (RectTransform* rt = rt_.get()) from_ = ScreenPivot(*rt);
    }
    void Apply(float eased, float) override {
        RectTransform* rt = rt_.get();
        if (!rt) return;
        // The blend runs from the captured start, not from the current position, so a moving
        // target adds no drift and eased 1 lands on the target's latest point. From x 100 to x
        // 300, eased 0.25 gives 150. When the target callable returns false the widget is left
        // where it is.
        glm::vec2 to = from_;
        if (target_(to)) rt->SetScreenPosition(from_ + (to - from_) * eased);
    }

private:
    Ref<RectTransform> rt_;
    Target target_;  // bool(glm::vec2& out): false while there is nowhere to go
    glm::vec2 from_{0.0f};
};

template <class Target>
TweenHandle ScreenMove(RectTransform& rt, Target target, float duration) {
    return Engine::Get().GetSystem<TweenManager>().Add(
        rt.gameObject()->instanceId(), std::make_unique<ScreenMoveBody<Target>>(rt, std::move(target)), duration);
}

}  // namespace

glm::vec2 ScreenPivot(const RectTransform& rt) {
    // The pivot is worked out in the parent's canvas rect and then taken to pixels by the parent's
    // screen matrix. Without a parent there is no such rect, so the widget's own screen centre
    // stands for it.
    const Transform* parent = rt.transform().parent();
    if (!parent) return rt.ScreenCenter();
    return ComputeScreenMatrix(*parent->gameObject())
        .Apply(rt.PivotPosition(ComputeCanvasRect(*parent->gameObject())));
}

TweenHandle DOScreenMove(RectTransform& rt, glm::vec2 pixels, float duration) {
    return ScreenMove(
        rt,
        [pixels](glm::vec2& out) {
            out = pixels;
            return true;
        },
        duration);
}

TweenHandle DOMoveToWidget(RectTransform& rt, RectTransform& target, float duration) {
    return ScreenMove(
        rt,
        [t = Ref<RectTransform>(&target)](glm::vec2& out) {
            if (RectTransform* w = t.get()) out = w->ScreenCenter();
            return t.get() != nullptr;
        },
        duration);
}

TweenHandle DOMoveToWorldPoint(RectTransform& rt, const Camera& camera, glm::vec3 world, float duration) {
    return ScreenMove(
        rt,
        [cam = Ref<const Camera>(&camera), world](glm::vec2& out) {
            const Camera* c = cam.get();
            if (!c) return false;
            const glm::vec3 p = c->WorldToScreenPoint(world);
            if (p.z <= 0.0f) return false;  // behind the camera: hold the course
            out = glm::vec2(p);
            return true;
        },
        duration);
}

TweenHandle DOFade(Graphic& g, float alpha, float duration) {
    return FieldTween<float>(
        g, [](Graphic& w) -> float& { return w.color.w; }, alpha, duration);
}

TweenHandle DOFade(CanvasGroup& group, float alpha, float duration) {
    return FieldTween<float>(
        group, [](CanvasGroup& w) -> float& { return w.alpha; }, alpha, duration);
}

// Writes all four components, alpha included, so a DOFade running on the same graphic competes
// with it for color.w.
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

// Touches x alone, so it can run beside DOAnchorPosY with a different duration or ease.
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
        // A comma goes in where the digits still to come are a multiple of three: in 12345 that is
        // at i = 2, giving 12,345. The i > 0 test keeps 999 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

TweenHandle DOCounter(Text& label, int from, int to, float duration,
                      std::function<std::string(int)> formatter) {
    if (!formatter) formatter = [](int v) { return std::to_string(v); };
    Ref<Text> ref(&label);
    // The start is the constant `from`, since a number cannot be read back from the label's
    // formatted text.
    auto get = [from] { return from; };
    auto set = [ref, formatter = std::move(formatter)](int v) {
        if (Text* t = ref.get()) t->text = formatter(v);
    };
    return TweenTo<int>(label.gameObject()->instanceId(), get, set, to, duration);
}

}  // namespace eng
