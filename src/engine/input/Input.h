#pragma once
#include <array>
#include <bitset>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace eng {

class InputSystem;
class Joystick;

// Something that feeds raw events at the start of every frame, on the game clock (the script driver).
class InputSource {
public:
    virtual ~InputSource() = default;
    // Called first thing in the input step with the frame's scaled delta time.
    virtual void Feed(InputSystem& input, float deltaTime) = 0;
};

enum class Stick { Left, Right };

// Zero inside `deadZone` (a length), then rescaled so the output still runs 0..1 in length.
glm::vec2 ApplyRadialDeadZone(glm::vec2 v, float deadZone);

// Turns the raw events queued since the last frame into this frame's touches and key states.
// Device layers (SDL, the script driver, tests) push raw events at any time between frames; they are
// applied in order at the start of the next frame. An event that would make a touch or key begin and
// end in the same frame is held back one frame, so every tap shows Began and then Ended.
class InputSystem final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Input;
    static constexpr int kMouseFingerId = -1;
    static constexpr float kDefaultStickDeadZone = 0.2f;
    static constexpr float kDefaultLookSpeed = 900.0f;  // pixels per second at full right-stick tilt

    static InputSystem& Get() { return Engine::Get().GetSystem<InputSystem>(); }

    void Step(float deltaTime) override;

    // --- raw feed ---
    void PushFingerDown(int fingerId, glm::vec2 pixels);
    void PushFingerMove(int fingerId, glm::vec2 pixels);
    void PushFingerUp(int fingerId, glm::vec2 pixels);
    void PushFingerCancel(int fingerId);
    void PushKey(KeyCode key, bool down);
    void PushMousePosition(glm::vec2 pixels);
    // Gamepad sticks in -1..1 with +y up; they hold until set again.
    void SetStick(Stick stick, glm::vec2 value);
    // Ends every touch and releases every key (focus loss, device removed).
    void ReleaseAll();

    void AddSource(std::shared_ptr<InputSource> source);
    void RemoveSource(const InputSource* source);

    // --- this frame ---
    const std::vector<Touch>& touches() const { return touches_; }
    bool GetKey(KeyCode k) const { return held_.test(Index(k)); }
    bool GetKeyDown(KeyCode k) const { return down_.test(Index(k)); }
    bool GetKeyUp(KeyCode k) const { return up_.test(Index(k)); }
    glm::vec2 mousePosition() const { return mouse_; }
    // WASD and arrow keys as a vector in the unit disc (+y forward).
    glm::vec2 keyboardAxes() const;
    // Stick value with the dead zone removed and the rest rescaled to 0..1.
    glm::vec2 stick(Stick s) const;
    glm::vec2 rawStick(Stick s) const { return sticks_[static_cast<int>(s)]; }
    // Right stick as a look drag this frame, in pixels (added to touch drags by the look code).
    glm::vec2 lookDelta() const { return lookDelta_; }

    float stickDeadZone = kDefaultStickDeadZone;
    float lookSpeed = kDefaultLookSpeed;

    // Joysticks register while enabled; the input step drives them after the touches are built.
    void Register(Joystick* j);
    void Unregister(Joystick* j);

private:
    enum class RawKind : uint8_t { Down, Move, Up, Cancel, Key, Mouse };
    struct RawEvent {
        RawKind kind;
        int id;  // finger id, or key index
        glm::vec2 pos;
        bool down;
    };
    static size_t Index(KeyCode k) {
        return static_cast<size_t>(k) < kKeyCodeCount ? static_cast<size_t>(k) : 0;
    }
    Touch* FindTouch(int fingerId);
    // Applies one event; false when it must wait for the next frame.
    bool Apply(const RawEvent& e, std::bitset<kKeyCodeCount>& keysChanged);

    std::vector<RawEvent> queue_;
    std::vector<Touch> touches_;
    std::bitset<kKeyCodeCount> held_, down_, up_;
    glm::vec2 mouse_{0.0f};
    std::array<glm::vec2, 2> sticks_{glm::vec2(0.0f), glm::vec2(0.0f)};
    glm::vec2 lookDelta_{0.0f};
    std::vector<std::shared_ptr<InputSource>> sources_;
    std::vector<Joystick*> joysticks_;
};

// The editor-style static input API over the running engine's input system.
class Input {
public:
    static int touchCount() { return static_cast<int>(sys().touches().size()); }
    static const Touch& GetTouch(int index) { return sys().touches().at(static_cast<size_t>(index)); }
    static const std::vector<Touch>& touches() { return sys().touches(); }
    static bool GetKey(KeyCode k) { return sys().GetKey(k); }
    static bool GetKeyDown(KeyCode k) { return sys().GetKeyDown(k); }
    static bool GetKeyUp(KeyCode k) { return sys().GetKeyUp(k); }
    static glm::vec2 mousePosition() { return sys().mousePosition(); }
    static glm::vec2 lookDelta() { return sys().lookDelta(); }

private:
    static InputSystem& sys() { return InputSystem::Get(); }
};

}  // namespace eng
