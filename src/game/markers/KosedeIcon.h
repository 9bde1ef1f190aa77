#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace eng {
class Camera;
class GameObject;
class Image;
}  // namespace eng

// A guidance marker: a HUD image on a screen-space canvas that sits on its target while the target is on
// screen (the point picture) and otherwise slides to the screen border, `margin` pixels in, as an arrow
// turned towards the target. It does nothing while it has no target.
class KosedeIcon final : public eng::Component {
public:
    static constexpr float kVarsayilanMargin = 60.0f;

    eng::SpriteRef arrow;  // drawn pointing up
    eng::SpriteRef point;
    bool view = false;  // showing `point`
    eng::Ref<eng::GameObject> target;
    float margin = kVarsayilanMargin;
    glm::vec2 screeenSize{0.0f};
    float rate = 0.0f;  // x part of the unit vector towards a corner of the inner rectangle
    eng::Ref<eng::Image> image;
    glm::vec2 half{0.0f};
    eng::Ref<eng::Camera> cameraT;
    glm::vec3 pos{0.0f};   // the target's screen point (z: depth in front of the camera)
    glm::vec2 normal{0.0f};  // unit direction from the screen centre towards pos

    void Awake() override;
    // After the camera has moved this frame.
    void LateUpdate() override;

    // Where the marker goes for a screen point `p` on a screen of `size` pixels, and how it turns. For
    // tests and for callers that place pictures themselves.
    struct Yer {
        bool ekranda = false;  // in front and on screen: the point picture at `konum`, no turn
        glm::vec2 konum{0.0f};
        float aci = 0.0f;  // degrees, counter-clockwise
    };
    static Yer Hesapla(glm::vec3 p, glm::vec2 size, float margin);

private:
    // Follows the current screen: a window resized or a phone turned after the marker was made.
    void EkranBoyutunuGuncelle();
    void Goster(bool nokta);
};
