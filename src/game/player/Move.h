#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class CharacterMover;
class Graphic;
class Joystick;
class Transform;
}  // namespace eng
class KameraKontrol;

// Walks the player body with the on-screen joystick (which also takes the keyboard and a gamepad's left
// stick) and dims the joystick while it is in use.
class Move final : public eng::Component {
public:
    eng::Ref<KameraKontrol> kameraKontrol;
    eng::Ref<eng::Joystick> joy;
    float X = 0.0f;  // sideways velocity of the last frame, units per second
    float Z = 0.0f;  // forward velocity of the last frame
    eng::Ref<eng::CharacterMover> control;
    eng::Transform* tr = nullptr;  // the body's own transform
    glm::vec3 movePos{0.0f};       // world velocity handed to the mover in the last frame
    float speed = 6.0f;
    bool isPCBakiliyor = false;
    bool isDolabaBakiliyor = false;
    bool isSiparisVeriliyor = false;
    std::vector<eng::Ref<eng::Graphic>> allJoyImage;
    bool isFlu = false;

    static constexpr float kMovingAlpha = 0.2f;
    static constexpr float kStillAlpha = 0.5f;

    void Awake() override;
    void Update() override;

    // Walking is suspended: at the reception computer, the bar cabinet, the order computer, or under a panel.
    bool Suspended() const;

private:
    void SetJoyAlpha(float a);
};
