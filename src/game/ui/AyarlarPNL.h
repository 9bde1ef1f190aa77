#pragma once
#include "engine/core/Component.h"

// The settings panel. It holds the look-sensitivity slider (read by KameraKontrol); the sound
// buttons come with the sound setting.
class AyarlarPNL final : public eng::Component {
public:
    static constexpr float kOpenFromScale = 0.75f;
    static constexpr float kOpenSeconds = 0.3f;

    void Open();   // the settings button: pops the panel in
    void Close();  // its close button
    bool wantsUpdate() const override { return false; }
};
