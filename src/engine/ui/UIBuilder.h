#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

namespace eng {

// Placement of a new widget (the RectTransform fields in one value).
struct Anchors {
    glm::vec2 min{0.5f};
    glm::vec2 max{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};

    // Fills the parent, inset by `insetMin` (left, bottom) and `insetMax` (right, top).
    static Anchors Stretch(glm::vec2 insetMin = glm::vec2(0.0f), glm::vec2 insetMax = glm::vec2(0.0f)) {
        return {{0, 0}, {1, 1}, {0.5f, 0.5f}, (insetMin - insetMax) * 0.5f, -(insetMin + insetMax)};
    }
    // A fixed-size widget whose pivot sits `position` away from the point `anchor` of the parent.
    static Anchors At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                      glm::vec2 pivot = glm::vec2(0.5f)) {
        return {anchor, anchor, pivot, position, size};
    }
    static Anchors Center(glm::vec2 position, glm::vec2 size) { return At({0.5f, 0.5f}, position, size); }
    void ApplyTo(RectTransform& rt) const;
};

// Small helpers to build widget trees in code; data-driven UIs set the component fields directly.
namespace UI {

GameObject* CreateCanvas(const std::string& name, int sortOrder = 0,
                         glm::vec2 referenceResolution = {1920.0f, 1080.0f});
// A bare widget object: GameObject + RectTransform, parented to `parent` (may be null).
RectTransform* CreateRect(Transform* parent, const std::string& name, const Anchors& a);
Image* CreatePanel(Transform* parent, const std::string& name, const Anchors& a, Color color);
Text* CreateText(Transform* parent, const std::string& name, const std::string& text, float fontSize,
                 const Anchors& a, Color color = Colors::white, TextAnchor align = TextAnchor::MiddleCenter);
// An image with a Button and a centred child label named "Text".
Button* CreateButton(Transform* parent, const std::string& name, const std::string& label, const Anchors& a,
                     Color background, std::function<void()> onClick = {}, float fontSize = 36.0f);
// Background, "Fill Area/Fill" and "Handle Slide Area/Handle" children.
Slider* CreateSlider(Transform* parent, const std::string& name, const Anchors& a, float minValue,
                     float maxValue, float value);
// A scroll view with a clipping "Viewport" and a top-anchored "Content" of the given height.
ScrollView* CreateScrollView(Transform* parent, const std::string& name, const Anchors& a,
                             float contentHeight, Color background = Colors::clear);
// A field with a "Text" and a "Placeholder" child.
InputField* CreateInputField(Transform* parent, const std::string& name, const Anchors& a,
                             const std::string& placeholder, float fontSize = 36.0f, int characterLimit = 0);

}  // namespace UI
}  // namespace eng
