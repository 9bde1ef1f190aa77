/*
 * Decides when controls may react to touches and turns those touches into button clicks and slider
 * values. Presses, clicks and slider drags ask IsInteractable() before they take effect. Slider
 * input goes from screen point to fraction to value through SetFromPointer, SetNormalizedValue and
 * SetValue, which cleans the value, moves the visuals and then notifies.
 */
#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"

namespace eng {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (Transform* t = &transform(); t; t = t->parent()) {
        auto* g = t->gameObject()->GetComponent<CanvasGroup>();
        if (g && g->enabled()) {
            if (!g->interactable) return false;
            // Comes after the group's own flag: a group that ignores its parents can still block
            // what is inside it.
            if (g->ignoreParentGroups) break;
        }
    }
    return true;
}

Graphic* Selectable::ResolveTarget() const {
    return targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    pressed_ = IsInteractable();
}

void Selectable::OnPointerUp(const PointerEvent&, bool) {
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

void Button::Press() {
    // Asked again at the click, since a control can be turned off between finger down and finger
    // up.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// --- Slider ---

namespace {
int AxisOf(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

float Slider::Clean(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN and both infinities become the lower bound; NaN would pass through the clamp unchanged.
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    // Compares the cleaned value, so asking for 5 on a slider already at its maximum of 1 stays
    // silent.
    if (value_ != old) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Works for a descending range too: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const bool reverse = Reversed(direction);
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        // At n = 0.3 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed. Anchors on
        // the other axis are left alone.
        fill->anchorMin[axis] = reverse ? 1.0f - n : 0.0f;
        fill->anchorMax[axis] = reverse ? 1.0f : n;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reverse ? 1.0f - n : n;
    }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    // The handle moves inside its parent (the slide area); without a handle, inside the slider itself.
    const GameObject* area = gameObject();
    if (RectTransform* h = handleRect.get(); h && h->transform().parent())
        area = h->transform().parent()->gameObject();
    glm::vec2 local;
    if (!ScreenToLayout(*area, screen, local)) return;
    UIRect r = ComputeCanvasRect(*area);
    const int axis = AxisOf(direction);
    const bool reverse = Reversed(direction);
    float extent = r.size()[axis];
    if (extent <= 0) return;
    // A touch at 50 in an area from -100 to 100 gives 150 / 200 = 0.75, or 0.25 when reversed.
    // Touches beyond the ends are clamped by SetNormalizedValue.
    float n = (local[axis] - r.min[axis]) / extent;
    SetNormalizedValue(reverse ? 1.0f - n : n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace eng
