/*
 * Draws the on-screen joystick as two round pictures and paints the sprites for them when none are
 * set. Start fills in missing sprites and gives the joystick a test for touches on the UI.
 * BuildQuads then reads the joystick's state, which is in screen pixels, and converts it to layout
 * space so that EmitQuad can map it back like any other graphic.
 */
#include "engine/ui/JoystickView.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace eng {

SpriteRef MakeCircleSprite(int diameter, float ringWidth, std::string name) {
    diameter = std::max(diameter, 2);
    return std::make_shared<Sprite>(
        Sprite::Painted(std::move(name), diameter, diameter, -1, -1, [ringWidth](Sprite& s) {
            const int diameter = s.width;
            const float r = diameter * 0.5f;
            for (int y = 0; y < diameter; ++y)
                for (int x = 0; x < diameter; ++x) {
                    // Measured from the pixel's centre. With diameter 128, pixel (0, 64) lies 63.5
                    // from the middle, so its cover is about 0.5 and its alpha 127.
                    float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
                    // One pixel of soft edge outside (and inside, for a ring).
                    float cover = std::clamp(r - d, 0.0f, 1.0f);
                    // A ring 10 wide in that sprite is empty up to 54 from the middle and full
                    // from 55 to 63.
                    if (ringWidth > 0) cover = std::min(cover, std::clamp(d - (r - ringWidth), 0.0f, 1.0f));
                    uint8_t* p = s.pixel(x, y);
                    p[0] = p[1] = p[2] = 255;
                    p[3] = static_cast<uint8_t>(std::lround(cover * 255.0f));
                }
        }));
}

// The joystick found is remembered; while there is none, each call searches the scene again.
Joystick* JoystickView::Resolve() {
    if (!joystick)
        if (Engine* e = Engine::TryGet()) joystick = e->scene().FindObjectOfType<Joystick>();
    return joystick.get();
}

void JoystickView::Start() {
    if (!ringSprite) ringSprite = MakeCircleSprite(128, 10.0f, "joystick ring");
    if (!knobSprite) knobSprite = MakeCircleSprite(96, 0.0f, "joystick knob");
    // A handler set earlier is kept. The new one captures nothing, so it does not depend on this
    // view staying alive.
    if (Joystick* j = Resolve(); j && !j->ignoreTouchAt)
        j->ignoreTouchAt = [](glm::vec2 p) {
            Engine* e = Engine::TryGet();
            return e && e->GetSystem<UISystem>().IsPointOverUI(p);
        };
}

void JoystickView::BuildQuads(const UIRect&, const UIDrawContext& ctx, std::vector<UIQuad>& out) {
    Joystick* j = Resolve();
    if (!j || !j->isActiveAndEnabled() || (!j->active() && !showWhenIdle) || !ctx.toScreen.Invertible())
        return;
    const UIMatrix toLayout = ctx.toScreen.Inverse();
    // A radius of 90 pixels at 3 pixels per unit is 30 units.
    const float unitsPerPixel = ctx.pixelsPerUnit > 0 ? 1.0f / ctx.pixelsPerUnit : 1.0f;
    const float radius = j->radiusPixels() * unitsPerPixel;
    auto disc = [&](glm::vec2 screenCentre, float r, const SpriteRef& sprite, Color c) {
        glm::vec2 centre = toLayout.Apply(screenCentre);
        UIQuad q;
        q.color = c * tint;
        q.color.w *= ctx.alpha;
        if (sprite && sprite->valid()) {
            q.texture = UITexture::Sprite;
            q.sprite = sprite.get();
        }
        EmitQuad({centre - glm::vec2(r), centre + glm::vec2(r)}, ctx, q, out);
    };
    disc(j->centre(), radius, ringSprite, ringColor * color);
    disc(j->centre() + j->knobOffset(), radius * knobRadiusFraction, knobSprite, knobColor * color);
}

}  // namespace eng
