#pragma once
#include "engine/ui/Selectable.h"

namespace eng {

// Clicks when a finger that went down on it comes up over it while it is interactable.
class Button final : public Selectable {
public:
    UIEvent<> onClick;

    void OnPointerClick(const PointerEvent&) override;
    // What a tap does, for code and the script driver: runs onClick if interactable.
    void Press();
};

}  // namespace eng
