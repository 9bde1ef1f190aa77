#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

// Root of a UI.
//
// Screen space (the default): its area is the whole screen; canvas units are screen pixels divided by
// scaleFactor, which blends the width and height ratios to the reference resolution on a log scale
// (match 0 = width only, 1 = height only).
//
// World space: a flat panel of worldSize canvas units, unitSize metres each, centred on the object and
// lying in its local XY plane like a fixed WorldText (canvas +x along the object's +X, +y along +Y,
// read from the object's -Z side). With billboard on it turns to the main camera's rotation instead.
// It is drawn with the scene, hidden by nearer geometry and by being behind the camera; a tap reaches
// it through the main camera, after every screen-space canvas.
class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;                    // higher draws on top and is hit first (screen space)
    glm::vec2 worldSize{100.0f, 100.0f};  // world space: the canvas area in canvas units
    float unitSize = 0.01f;               // world space: metres per canvas unit
    bool billboard = false;               // world space: face the camera

    bool wantsUpdate() const override { return false; }
    bool worldSpace() const { return renderMode == RenderMode::WorldSpace; }

    static float ScaleFactorFor(glm::vec2 referenceResolution, float match, glm::ivec2 screen);
    float ScaleFactor(glm::ivec2 screen) const {
        return ScaleFactorFor(referenceResolution, matchWidthOrHeight, screen);
    }
    float scaleFactor() const;     // for the current screen; 1 in world space
    glm::vec2 canvasSize() const;  // the canvas area in canvas units for the current screen

    // World space: canvas units (bottom-left origin) -> world, for the main camera's rotation when
    // billboarded.
    glm::mat4 CanvasToWorld() const;
    // A point of the canvas in screen pixels; nullopt when a world canvas has no main camera or the
    // point lies behind it.
    std::optional<glm::vec2> CanvasToScreen(glm::vec2 canvasPoint) const;
    // Where the main camera's ray through a screen pixel meets a world canvas's plane, in canvas units,
    // and how far along the ray; nullopt for a screen canvas, no camera, or a plane behind or edge-on.
    struct PlaneHit {
        glm::vec2 point;
        float distance;
    };
    std::optional<PlaneHit> ScreenToCanvas(glm::vec2 pixels) const;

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
