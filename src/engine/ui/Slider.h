#pragma once
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng {

// A value between minValue and maxValue set by dragging along the slider. The fill and handle
// rects (if set) are re-anchored to show the value.
class Slider final : public Selectable {
public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);  // clamps (and rounds), notifies when it changed
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void Awake() override { UpdateVisuals(); }
    bool WantsDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void UpdateVisuals();

private:
    float Clean(float v) const;
    void SetFromPointer(glm::vec2 screen);
    float value_ = 0.0f;
};

}  // namespace eng
