#pragma once
#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Touch.h"

namespace eng {
class GameObject;
class Slider;
class Transform;
}  // namespace eng

// On the camera, a child of the player body: look drags on the right part of the screen (and a gamepad's
// right stick) turn the body and pitch the camera; keeps the look sensitivity; moves the view to the
// reception computer and back.
class KameraKontrol final : public eng::Component {
public:
    static constexpr const char* kLookSensitiveKey = "looksensitive";
    static constexpr float kDefaultSensitivity = 8.0f;
    static constexpr float kPitchLimit = 50.0f;
    static constexpr float kLookSideFraction = 0.4f;  // look touches start right of this share of the width

    eng::Transform* tr = nullptr;
    eng::Transform* parent = nullptr;
    eng::Touch parmak;
    float sagSolBakmaHizi = kDefaultSensitivity;
    float yukariAsagiBakmaHizi = kDefaultSensitivity - 2.0f;
    float ekraninYarisi = 0.0f;
    eng::Ref<eng::GameObject> playerPos;
    eng::Ref<eng::GameObject> dolabaBakmaYeri;
    bool isCheckIn = false;
    glm::quat rotation{1, 0, 0, 0};
    eng::Ref<eng::Slider> ayarlarLookSlider;
    float xRotation = 0.0f;  // camera pitch in degrees, positive looking down

    bool IsPNLAcik() const { return isPNLAcik; }
    void IsPNLAcik(bool acik) { isPNLAcik = acik; }

    void LookSensitive();
    void KameraninXAcisiniDegistir(float aci);
    void PCBasinaGit();
    void NotCheckInPos();
    void DolabaBakmaYerineGit();

    // Pitches the view to `pitch` degrees at once (the script's goto and look).
    void SetPitch(float pitch);

    void Awake() override;
    void Update() override;

private:
    bool isPNLAcik = false;

    // Fingers that went down on the look side and not on a control; only they turn the view, so a drag
    // from the joystick or a slider never does when it crosses the line.
    struct LookFinger {
        int id = 0;
        bool used = false;
    };
    std::array<LookFinger, 10> lookFingers_{};
    void NoteFinger(const eng::Touch& t);
    bool IsLookFinger(int id) const;
    void Turn(glm::vec2 delta, float dt);
};
