#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

// Root of a screen-space UI. Its area is the whole screen; canvas units are screen pixels divided by
// scaleFactor, which blends the width and height ratios to the reference resolution on a log scale
// (match 0 = width only, 1 = height only).
class Canvas final : public Component {
public:
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;  // higher draws on top and is hit first

    bool wantsUpdate() const override { return false; }

    static float ScaleFactorFor(glm::vec2 referenceResolution, float match, glm::ivec2 screen);
    float ScaleFactor(glm::ivec2 screen) const {
        return ScaleFactorFor(referenceResolution, matchWidthOrHeight, screen);
    }
    float scaleFactor() const;     // for the current screen
    glm::vec2 canvasSize() const;  // the canvas area in canvas units for the current screen

    // Enabled canvases on active objects, in the order they were enabled.
    static std::vector<Canvas*> Enabled();
    void OnEnable() override;
    void OnDisable() override;
};

// Fades and locks a subtree: alpha multiplies with enclosing groups; a non-interactable group makes its
// buttons, sliders and fields non-interactable; without blocksRaycasts nothing in it takes touches.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    bool wantsUpdate() const override { return false; }
};

// Clips the drawing and the touches of its descendants to its own rect (a scroll view's viewport).
class RectMask final : public Component {
public:
    bool wantsUpdate() const override { return false; }
};

}  // namespace eng
