#pragma once
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace eng {

// Scrolls a content rect inside a viewport by dragging, with inertia. The viewport clips (give it a
// RectMask; the builder does). Normalized positions: 0 = bottom/left end, 1 = top/right end.
class ScrollView final : public PointerHandler {
public:
    enum class Movement : uint8_t { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's rect
    bool horizontal = false;
    bool vertical = true;
    Movement movementType = Movement::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    UIEvent<glm::vec2> onValueChanged;

    glm::vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool dragging() const { return dragging_; }

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 n);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    // Shows the top of the content and stops any movement.
    void ScrollToTop();

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    // Inertia and the elastic spring; the UI system calls it every frame with unscaled time.
    void Tick(float dt);
    static std::vector<ScrollView*> Enabled();
    void OnEnable() override;
    void OnDisable() override;

    // How far the content must move (content-parent units) to be back inside the allowed range.
    glm::vec2 OutOfBoundsOffset(glm::vec2 delta = glm::vec2(0.0f)) const;

private:
    RectTransform* View() const;
    UIRect ViewBounds() const;     // in the content's parent space
    UIRect ContentBounds() const;  // same space
    float UnitsPerPixel() const;
    void SetContentPosition(glm::vec2 p);

    glm::vec2 velocity_{0.0f};
    glm::vec2 dragStartContent_{0.0f};
    glm::vec2 dragStartPointer_{0.0f};
    glm::vec2 prevContent_{0.0f};
    bool dragging_ = false;
    glm::vec2 springVelocity_{0.0f};
};

}  // namespace eng
