/*
 * Moves a content rect by pointer drags, then by inertia or a spring, and converts its place to
 * and from normalized positions. Drag events only set the position; Tick measures the drag speed
 * from the change per frame and spends it once OnEndDrag has cleared the drag. OutOfBoundsOffset
 * supplies the correction that dragging, springing and clamping share. Position changes made here
 * pass through SetContentPosition, which holds locked axes still and notifies listeners.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/ui/ComponentRegistry.h"

namespace eng {
namespace {

EnabledList<ScrollView>& Scrolls() {
    static EnabledList<ScrollView> list;
    return list;
}

// Dragging past an end moves the content less and less, up to about one view size.
float RubberDelta(float overStretch, float viewSize) {
    // An empty view would divide by zero below. Otherwise a stretch of 100 in a view of 500 gives
    // 1 - 1/1.11, about 0.099, times 500: the content moves about 50.
    if (viewSize <= 0) return 0;
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretch < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards `target` (the classic smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // True when the step reached or passed the target, from either side. Landing on it exactly and
    // dropping the velocity keeps the spring from swinging past.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

}  // namespace

std::vector<ScrollView*> ScrollView::Enabled() {
    return Scrolls().Live();
}
void ScrollView::OnEnable() {
    Scrolls().Add(this);
}
void ScrollView::OnDisable() {
    Scrolls().Remove(this);
    dragging_ = false;
}

RectTransform* ScrollView::View() const {
    return viewport ? viewport.get() : GetComponent<RectTransform>();
}

UIRect ScrollView::ViewBounds() const {
    RectTransform* v = View();
    return v ? v->CanvasRect() : UIRect{};
}

UIRect ScrollView::ContentBounds() const {
    return content ? content->CanvasRect() : UIRect{};
}

float ScrollView::UnitsPerPixel() const {
    const Transform* parent = content ? content->transform().parent() : nullptr;
    if (!parent) return 1.0f;
    // The determinant is an area scale, so its root is the scale per axis: a canvas drawn at twice
    // its size has determinant 4 and gives 0.5 units per pixel. A collapsed matrix gives 0, and
    // dragging then moves nothing.
    float det = std::abs(glm::determinant(ComputeScreenMatrix(*parent->gameObject()).m));
    return det > 1e-12f ? 1.0f / std::sqrt(det) : 0.0f;
}

// Tests the content as if it had already moved by `delta`, so callers can check a position before
// setting it. Content from 20 to 320 in a view from 0 to 100 leaves a gap at the low end and
// returns -20; a disabled axis returns 0.
glm::vec2 ScrollView::OutOfBoundsOffset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (!content || movementType == Movement::Unrestricted) return offset;
    UIRect view = ViewBounds();
    UIRect c = ContentBounds();
    c.min += delta;
    c.max += delta;
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) continue;
        if (c.size()[axis] <= view.size()[axis]) {
            // Shorter than the view: rests at the top (vertical) or the left (horizontal).
            offset[axis] = axis == 1 ? view.max.y - c.max.y : view.min.x - c.min.x;
        } else if (c.min[axis] > view.min[axis]) {
            offset[axis] = view.min[axis] - c.min[axis];
        } else if (c.max[axis] < view.max[axis]) {
            offset[axis] = view.max[axis] - c.max[axis];
        }
    }
    return offset;
}

void ScrollView::SetContentPosition(glm::vec2 p) {
    if (!content) return;
    if (!horizontal) p.x = content->anchoredPosition.x;
    if (!vertical) p.y = content->anchoredPosition.y;
    // Without this, Tick would notify the listeners every frame while the content rests.
    if (p == content->anchoredPosition) return;
    content->anchoredPosition = p;
    onValueChanged.Invoke(normalizedPosition());
}

glm::vec2 ScrollView::normalizedPosition() const {
    UIRect view = ViewBounds(), c = ContentBounds();
    // An axis with nothing to scroll reports the end it rests at: left (0) or top (1).
    glm::vec2 n(0.0f, 1.0f);
    for (int axis = 0; axis < 2; ++axis) {
        float range = c.size()[axis] - view.size()[axis];
        if (range > 1e-4f) n[axis] = (view.min[axis] - c.min[axis]) / range;
    }
    return n;
}

void ScrollView::SetNormalizedPosition(glm::vec2 n) {
    if (!content) return;
    UIRect view = ViewBounds(), c = ContentBounds();
    glm::vec2 p = content->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
        float range = std::max(0.0f, c.size()[axis] - view.size()[axis]);
        // Inverts normalizedPosition(): with a view from 0 to 100 and content 300 long, n = 0.25
        // puts the low edge of the content at -50. The distance from the present edge is then
        // added to the anchored position.
        float targetMin = view.min[axis] - std::clamp(n[axis], 0.0f, 1.0f) * range;
        if (range == 0.0f && axis == 1) targetMin = view.max.y - c.size().y;  // short content: top
        p[axis] += targetMin - c.min[axis];
    }
    SetContentPosition(p);
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
    SetNormalizedPosition({x, normalizedPosition().y});
}

void ScrollView::ScrollToTop() {
    if (!content) return;
    StopMovement();
    UIRect view = ViewBounds(), c = ContentBounds();
    glm::vec2 p = content->anchoredPosition;
    p.y += view.max.y - c.max.y;
    bool v = vertical;
    vertical = true;  // the top is shown even for a view that does not scroll vertically
    SetContentPosition(p);
    vertical = v;
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    if (!content) return;
    dragging_ = true;
    velocity_ = glm::vec2(0.0f);
    dragStartPointer_ = e.pressPosition;  // the distance before the drag threshold counts too
    dragStartContent_ = content->anchoredPosition;
    prevContent_ = dragStartContent_;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!dragging_ || !content) return;
    // Measured from the start of the drag, not from the last event, so the resistance below acts
    // on the raw finger distance and does not build up.
    glm::vec2 target = dragStartContent_ + (e.position - dragStartPointer_) * UnitsPerPixel();
    glm::vec2 offset = OutOfBoundsOffset(target - content->anchoredPosition);
    // Taking the full correction and giving back the damped part leaves the content RubberDelta()
    // past its end.
    if (movementType == Movement::Elastic) {
        glm::vec2 viewSize = ViewBounds().size();
        for (int axis = 0; axis < 2; ++axis)
            if (offset[axis] != 0.0f)
                target[axis] += offset[axis] - RubberDelta(offset[axis], viewSize[axis]);
    } else if (movementType == Movement::Clamped) {
        target += offset;
    }
    SetContentPosition(target);
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollView::Tick(float dt) {
    if (!content || dt <= 0.0f) return;
    glm::vec2 pos = content->anchoredPosition;
    if (dragging_) {
        if (inertia) {
            glm::vec2 v = (pos - prevContent_) / dt;
            // Blends in a share of the newest speed, 0.2 at dt = 0.02, so one uneven frame before
            // the release does not decide the fling.
            velocity_ = glm::mix(velocity_, v, std::min(dt * 10.0f, 1.0f));
        }
        prevContent_ = pos;
        return;
    }
    glm::vec2 offset = OutOfBoundsOffset();
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) {
            velocity_[axis] = 0;
            continue;
        }
        if (movementType == Movement::Elastic && offset[axis] != 0.0f) {
            float v = velocity_[axis];
            // The velocity left by the drag enters the spring, so a fling carries on before it
            // turns back.
            pos[axis] = SmoothDamp(pos[axis], pos[axis] + offset[axis], v, elasticity, dt);
            velocity_[axis] = std::abs(v) < 1.0f ? 0.0f : v;
        } else if (inertia) {
            // The power of dt makes the slowdown independent of the frame rate: at 0.135, a speed
            // of 1000 is 135 after one second, however many frames that took.
            velocity_[axis] *= std::pow(decelerationRate, dt);
            if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0;
            pos[axis] += velocity_[axis] * dt;
        } else {
            velocity_[axis] = 0;
        }
    }
    if (movementType == Movement::Clamped) {
        // Checked after the inertia step, on the position about to be set. Stopping the axis keeps
        // speed from being held against the end.
        glm::vec2 back = OutOfBoundsOffset(pos - content->anchoredPosition);
        for (int axis = 0; axis < 2; ++axis)
            if (back[axis] != 0.0f) velocity_[axis] = 0;
        pos += back;
    }
    prevContent_ = pos;
    SetContentPosition(pos);
}

}  // namespace eng
