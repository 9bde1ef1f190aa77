/*
 * Works out where widgets land by walking from the outermost canvas down to the widget, keeping
 * rects and transforms apart. The rect pass applies anchors, pivots and sizes in canvas units and
 * ignores scale and rotation; the matrix pass multiplies one local map per object, each built from
 * those unscaled rects. Screen queries combine the two, and on a world-space canvas they also go
 * through the canvas's own projection. Nothing is cached, so such a query walks the parent chain
 * again and sees changed fields at once.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "engine/ui/Canvas.h"

namespace eng {
namespace {

// The objects from the root canvas (first) down to `go` (last); empty when `go` is under no canvas.
std::vector<const GameObject*> ChainFromCanvas(const GameObject& go) {
    std::vector<const GameObject*> chain;
    size_t rootIndex = SIZE_MAX;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        chain.push_back(t->gameObject());
        // Overwritten at each canvas met on the way up, so the topmost one wins and a nested
        // canvas is laid out like an ordinary widget.
        if (t->gameObject()->GetComponent<Canvas>()) rootIndex = chain.size() - 1;
    }
    if (rootIndex == SIZE_MAX) return {};
    // Drops whatever sits above the canvas; the reversed copy then puts the root first.
    chain.resize(rootIndex + 1);
    return {chain.rbegin(), chain.rend()};
}

UIRect RectIn(const GameObject& go, const UIRect& parentRect) {
    const auto* rt = go.GetComponent<RectTransform>();
    return rt ? rt->ComputeRect(parentRect) : parentRect;
}

// The object must carry a Canvas, which holds for the first entry of a non-empty chain.
UIRect CanvasArea(const GameObject& canvasObject) {
    return {glm::vec2(0.0f), canvasObject.GetComponent<Canvas>()->canvasSize()};
}

}  // namespace

UIMatrix LocalMatrixFor(const GameObject& go, const UIRect& parentRect) {
    const Transform& t = go.transform();
    const glm::quat& q = t.localRotation();
    const glm::vec3& scale = t.localScale();
    // Most widgets are neither scaled nor turned.
    if (q.w == 1.0f && scale.x == 1.0f && scale.y == 1.0f) return {};
    const auto* rt = go.GetComponent<RectTransform>();
    glm::vec2 p = rt ? rt->PivotPosition(parentRect) : parentRect.center();
    // Only the in-plane turn counts: the angle is read from where the rotation sends the x axis.
    glm::vec3 xAxis = q * glm::vec3(1, 0, 0);
    float angle = std::atan2(xAxis.y, xAxis.x);
    float c = std::cos(angle), s = std::sin(angle);
    glm::mat2 rs = glm::mat2(c, s, -s, c) * glm::mat2(scale.x, 0, 0, scale.y);
    // This translation keeps the pivot fixed. With scale 2 and p.x = 50 it is -50, so 50 maps to
    // 100 - 50 = 50.
    return {rs, p - rs * p};
}

// Along one axis, with a parent from 0 to 200, anchors 0.25 and 0.75, sizeDelta 20, pivot 0.5 and
// anchoredPosition 10: the anchored area is 50 to 150, the size 120, the pivot lands at 110 and
// the rect is 50 to 170.
UIRect RectTransform::ComputeRect(const UIRect& parentRect) const {
    glm::vec2 ps = parentRect.size();
    glm::vec2 aMin = parentRect.min + ps * anchorMin;
    glm::vec2 aMax = parentRect.min + ps * anchorMax;
    glm::vec2 size = (aMax - aMin) + sizeDelta;
    glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    glm::vec2 mn = pivotPos - size * pivot;
    return {mn, mn + size};
}

// Must stay the same formula as pivotPos in ComputeRect, or scaling would no longer happen about
// the rect's pivot.
glm::vec2 RectTransform::PivotPosition(const UIRect& parentRect) const {
    glm::vec2 ps = parentRect.size();
    glm::vec2 aMin = parentRect.min + ps * anchorMin;
    glm::vec2 aMax = parentRect.min + ps * anchorMax;
    return aMin + (aMax - aMin) * pivot + anchoredPosition;
}

UIMatrix RectTransform::LocalMatrix(const UIRect& parentRect) const {
    return LocalMatrixFor(*gameObject(), parentRect);
}

// The offset depends on the current pivot, so set the pivot first.
void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = -(insetMin + insetMax);
    // With stretched anchors the pivot sits at pivot * (parent - insets) from the inset corner.
    anchoredPosition = insetMin - (insetMin + insetMax) * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    const GameObject* parent = transform().parent() ? transform().parent()->gameObject() : nullptr;
    float parentSize = parent ? ComputeCanvasRect(*parent).size()[i] : 0.0f;
    // With a 400 wide parent and anchors 0 and 0.5, a size of 150 stores 150 - 200 = -50.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

UIRect ComputeCanvasRect(const GameObject& go) {
    auto chain = ChainFromCanvas(go);
    if (chain.empty()) return RectIn(go, {});
    UIRect r = CanvasArea(*chain[0]);
    for (size_t i = 1; i < chain.size(); ++i) r = RectIn(*chain[i], r);
    return r;
}

UIMatrix ComputeScreenMatrix(const GameObject& go) {
    auto chain = ChainFromCanvas(go);
    if (chain.empty()) return {};
    float s = chain[0]->GetComponent<Canvas>()->scaleFactor();
    UIMatrix m{glm::mat2(s), glm::vec2(0.0f)};
    UIRect r = CanvasArea(*chain[0]);
    for (size_t i = 1; i < chain.size(); ++i) {
        // The matrix step comes first because it needs the parent's rect, which the next line
        // replaces with this object's own.
        m = m * LocalMatrixFor(*chain[i], r);
        r = RectIn(*chain[i], r);
    }
    return m;
}

UIRect RectTransform::CanvasRect() const {
    return ComputeCanvasRect(*gameObject());
}

UIMatrix RectTransform::ScreenMatrix() const {
    return ComputeScreenMatrix(*gameObject());
}

UIRect RectTransform::ScreenRect() const {
    const UIMatrix m = ScreenMatrix();
    const UIRect r = CanvasRect();
    const Canvas* root = canvas();
    if (!root || !root->worldSpace()) return m.MapBounds(r);
    const glm::vec2 corners[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    // Starts inside out so that the first corner sets both bounds.
    UIRect out{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (glm::vec2 c : corners) {
        auto p = root->CanvasToScreen(m.Apply(c));
        if (!p) return {};
        out.min = glm::min(out.min, *p);
        out.max = glm::max(out.max, *p);
    }
    return out;
}

glm::vec2 RectTransform::ScreenCenter() const {
    return ScreenCenterOf(*gameObject()).value_or(glm::vec2(-1e6f));
}

std::optional<glm::vec2> ScreenCenterOf(const GameObject& go) {
    auto chain = ChainFromCanvas(go);
    if (chain.empty()) return std::nullopt;
    const glm::vec2 p = ComputeScreenMatrix(go).Apply(ComputeCanvasRect(go).center());
    const Canvas* root = chain[0]->GetComponent<Canvas>();
    if (!root->worldSpace()) return p;  // the matrix already ends in pixels
    return root->CanvasToScreen(p);
}

bool RectTransform::ScreenToLocal(glm::vec2 pixels, glm::vec2& local) const {
    return ScreenToLayout(*gameObject(), pixels, local);
}

bool ScreenToLayout(const GameObject& go, glm::vec2 pixels, glm::vec2& local) {
    auto chain = ChainFromCanvas(go);
    const Canvas* root = chain.empty() ? nullptr : chain[0]->GetComponent<Canvas>();
    if (root && root->worldSpace()) {
        auto hit = root->ScreenToCanvas(pixels);  // where the finger's ray meets the canvas
        if (!hit) return false;
        // From here on the point is in canvas units, the space a world canvas's matrix maps to.
        pixels = hit->point;
    }
    const UIMatrix m = ComputeScreenMatrix(go);
    if (!m.Invertible()) return false;
    local = m.Inverse().Apply(pixels);
    return true;
}

void RectTransform::SetScreenPosition(glm::vec2 pixels) {
    const Transform* parent = transform().parent();
    if (!parent) return;
    UIMatrix pm = ComputeScreenMatrix(*parent->gameObject());
    if (!pm.Invertible()) return;
    UIRect parentRect = ComputeCanvasRect(*parent->gameObject());
    glm::vec2 target = pm.Inverse().Apply(pixels);
    // Shifting by the difference works because anchoredPosition is in the parent's layout space,
    // outside this widget's own scale and rotation.
    anchoredPosition += target - PivotPosition(parentRect);
}

}  // namespace eng
