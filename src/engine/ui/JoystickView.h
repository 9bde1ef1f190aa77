#pragma once
#include "engine/input/Joystick.h"
#include "engine/ui/Graphic.h"

namespace eng {

// An anti-aliased white disc (ringWidth 0) or ring, `diameter` pixels square, for round UI pictures.
SpriteRef MakeCircleSprite(int diameter, float ringWidth = 0.0f, std::string name = "circle");

// Draws the on-screen joystick from its public state: a ring at its centre and a knob at the finger.
// Put it anywhere under a canvas (its own rect is not used); it never takes touches. On start it tells
// the joystick to leave alone touches that land on the UI, so buttons over the joystick area work.
class JoystickView final : public Graphic {
public:
    Ref<Joystick> joystick;  // empty: the first enabled Joystick in the scene
    SpriteRef ringSprite;    // empty: a generated ring
    SpriteRef knobSprite;    // empty: a generated disc
    Color ringColor{1.0f, 1.0f, 1.0f, 0.35f};
    Color knobColor{1.0f, 1.0f, 1.0f, 0.75f};
    float knobRadiusFraction = 0.45f;  // knob radius as a fraction of the travel radius
    bool showWhenIdle = true;

    JoystickView() { raycastTarget = false; }
    void Start() override;
    void BuildQuads(const UIRect& rect, const UIDrawContext& ctx, std::vector<UIQuad>& out) override;

private:
    Joystick* Resolve();
};

}  // namespace eng
