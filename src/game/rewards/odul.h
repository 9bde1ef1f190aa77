#pragma once
#include <cstdint>

#include "engine/core/Component.h"

// A reward object in the scene (tag "odul"): the money truck that comes with a ready delivery, or the
// money safe. Looking at it offers the money reward panel; its kind names the reward to the
// advertisement service.
class odul final : public eng::Component {
public:
    enum class Tur : int32_t { car = 0, safe = 1 };

    Tur odulTuru = Tur::car;

    bool wantsUpdate() const override { return false; }

    // "car" or "safe".
    static const char* TurAdi(Tur tur);
};
