#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

// STAND-IN until the real boot logic arrives: a tap on any hotel button loads the next scene at once
// (no overlay fade, no loading bar).
class HotelChoiceStandIn final : public eng::Component {
public:
    std::vector<eng::Ref<eng::Button>> buttons;

    void Awake() override;
    bool wantsUpdate() const override { return false; }
};
