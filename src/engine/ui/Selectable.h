#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UICommon.h"

namespace eng {

// A touch as the UI hands it to widgets; positions in screen pixels, bottom-left origin.
struct PointerEvent {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
};

// Anything that reacts to touches. The UI system finds, from the graphic under the finger upwards,
// the first handler that wants clicks and the first that wants drags (they may be the same).
class PointerHandler : public Component {
public:
    bool wantsUpdate() const override { return false; }

    virtual bool WantsClick() const { return false; }
    virtual bool WantsDrag() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    // `inside`: the finger came up over this handler. Called before OnPointerClick.
    virtual void OnPointerUp(const PointerEvent&, bool /*inside*/) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

// Base of the controls: an interactable flag and a colour tint on a target graphic.
class Selectable : public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the Graphic on the same object
    Color normalColor{1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Own flag and every enclosing CanvasGroup's interactable flag.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    // The tint the target graphic gets now.
    Color CurrentTint() const { return TintFor(IsInteractable()); }
    // The same, given whether the enclosing canvas groups allow interaction.
    Color TintFor(bool groupsInteractable) const {
        if (!interactable || !groupsInteractable) return disabledColor;
        return pressed_ ? pressedColor : normalColor;
    }
    Graphic* ResolveTarget() const;

    bool WantsClick() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&, bool inside) override;
    void OnDisable() override { pressed_ = false; }

protected:
    bool pressed_ = false;
};

}  // namespace eng
