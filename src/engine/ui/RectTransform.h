#pragma once
#include <cmath>
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/UICommon.h"

namespace eng {

class Canvas;

// 2D affine map (linear part and translation), used from a widget's layout space to screen pixels.
struct UIMatrix {
    glm::mat2 m{1.0f};
    glm::vec2 t{0.0f};
    glm::vec2 Apply(glm::vec2 p) const { return m * p + t; }
    UIMatrix operator*(const UIMatrix& o) const { return {m * o.m, m * o.t + t}; }
    UIMatrix Inverse() const {
        glm::mat2 inv = glm::inverse(m);
        return {inv, -(inv * t)};
    }
    bool Invertible() const { return std::abs(glm::determinant(m)) > 1e-12f; }
    // Axis-aligned bounds of a mapped rect.
    UIRect MapBounds(const UIRect& r) const {
        const glm::vec2 c[4] = {Apply(r.min), Apply({r.max.x, r.min.y}), Apply(r.max),
                                Apply({r.min.x, r.max.y})};
        UIRect out{c[0], c[0]};
        for (const glm::vec2& p : c) {
            out.min = glm::min(out.min, p);
            out.max = glm::max(out.max, p);
        }
        return out;
    }
};

// Where a widget sits inside its parent's rect, as in the familiar editor model:
//   anchorMin/anchorMax: fractions of the parent rect (equal: a point; different: a stretched area);
//   pivot: the point of the widget (fractions of its own size) that anchoredPosition places;
//   anchoredPosition: offset of the pivot from the anchor reference point, canvas units;
//   sizeDelta: size minus the anchored area's size (with point anchors, simply the size).
// The GameObject's local scale scales the widget and its children about the pivot; its local rotation
// about z turns them (counter-clockwise for positive angles). A widget whose scale has a zero axis, or
// whose object is inactive, neither draws nor takes touches.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    bool wantsUpdate() const override { return false; }

    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretches over the whole parent with the given edge insets (left/bottom, right/top).
    void Stretch(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f));
    // Sets sizeDelta so that the size along `axis` becomes `size` under the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Layout in the parent's space, given the parent's rect (both canvas units, before scale/rotation).
    UIRect ComputeRect(const UIRect& parentRect) const;
    glm::vec2 PivotPosition(const UIRect& parentRect) const;
    // Map from this widget's layout space to the parent's layout space (scale and rotation about the pivot).
    UIMatrix LocalMatrix(const UIRect& parentRect) const;

    // The root canvas this widget belongs to (nullptr when it has none).
    Canvas* canvas() const;
    // Laid-out rect in canvas units (ignores scale and rotation of this widget and its ancestors).
    UIRect CanvasRect() const;
    // Size in canvas units.
    glm::vec2 size() const { return CanvasRect().size(); }
    // Map from this widget's layout space to screen pixels (to canvas units on a world canvas, whose
    // points reach the screen through Canvas::CanvasToScreen).
    UIMatrix ScreenMatrix() const;
    // Bounds of the widget on screen in pixels (bottom-left origin), scale and rotation included.
    // On a world canvas: the bounds of its projected corners, empty when a corner is behind the camera.
    UIRect ScreenRect() const;
    // On a world canvas behind the camera: far off screen.
    glm::vec2 ScreenCenter() const;
    // Overlay canvases put world space in screen pixels, so these agree with the screen values.
    glm::vec2 WorldCenter() const { return ScreenCenter(); }
    // Moves the widget (through anchoredPosition) so that its pivot lands on the given screen pixel.
    void SetScreenPosition(glm::vec2 pixels);
    // Screen pixel -> this widget's layout space; false when the widget is collapsed (scale 0).
    bool ScreenToLocal(glm::vec2 pixels, glm::vec2& local) const;
};

// Rect in canvas units of a widget's object (a child without a RectTransform fills its parent).
UIRect ComputeCanvasRect(const GameObject& go);
UIMatrix ComputeScreenMatrix(const GameObject& go);
// Screen pixel -> the layout space of a widget's object (through the camera on a world canvas); false
// when it is collapsed or the finger's ray misses a world canvas's plane.
bool ScreenToLayout(const GameObject& go, glm::vec2 pixels, glm::vec2& local);
// Centre of a widget's object in screen pixels, through the camera for a world canvas; nullopt when it
// is under no canvas or behind the camera.
std::optional<glm::vec2> ScreenCenterOf(const GameObject& go);

}  // namespace eng
