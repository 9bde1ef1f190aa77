#pragma once
#include "engine/core/Component.h"

// The highlight of the interaction target: every mesh of the object and its children is drawn with
// the renderer's outline while this component is on it.
class Outline : public eng::Component {
public:
    void Awake() override { Uygula(true); }
    void OnDestroy() override {
        if (aktif_) Uygula(false);
    }
    // Takes the highlight off now; the component itself goes at the end of the frame.
    void Kaldir() {
        if (aktif_) Uygula(false);
    }
    bool wantsUpdate() const override { return false; }

private:
    void Uygula(bool on);
    bool aktif_ = false;
};
