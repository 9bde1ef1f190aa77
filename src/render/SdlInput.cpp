/*
 * Translates SDL events into calls on the engine's InputSystem. Handle is the entry point; it
 * converts positions to drawable pixels with y growing upwards and keeps what must last between
 * events in one static State: finger ids, open controllers, stick positions and the mouse button.
 * That state has no lock, so Handle and CloseControllers belong on one thread. Presses add to the
 * state, and releases, removed controllers and lost focus take from it, so later events for
 * something forgotten are ignored.
 */
#include "render/SdlInput.h"

#include <algorithm>
#include <map>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace eng {

namespace {

struct State {
    std::map<SDL_FingerID, int> fingers;  // SDL's 64-bit ids -> small ids the game sees
    // Each handle here was opened by Handle and is closed on removal or in CloseControllers.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    glm::vec2 left{0.0f}, right{0.0f};
    bool mouseDown = false;  // the left button: the mouse is a finger only while it is held
};

State& S() {
    static State s;
    return s;
}

// Returns the small id for an SDL finger, giving a new finger the lowest number not in use: with 0
// and 2 held, the next gets 1. An unknown finger gives -2 when create is false, which stays
// distinct from the mouse's -1.
int FingerSlot(SDL_FingerID id, bool create) {
    auto& f = S().fingers;
    if (auto it = f.find(id); it != f.end()) return it->second;
    if (!create) return -2;
    int slot = 0;
    for (bool taken = true; taken; ++slot) {
        taken = std::any_of(f.begin(), f.end(), [slot](const auto& kv) { return kv.second == slot; });
        if (!taken) break;
    }
    f[id] = slot;
    return slot;
}

// Window points -> drawable pixels with the origin at the bottom left.
glm::vec2 MousePixels(Uint32 windowId, int x, int y, glm::ivec2 drawable) {
    // The scale stays 1 when the window is not found or has no size. For a 400x300 window with an
    // 800x600 drawable it is 2, so the point (100, 50) becomes (200, 500).
    glm::vec2 scale{1.0f};
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int pw = 0, ph = 0;
        SDL_GetWindowSize(w, &pw, &ph);
        if (pw > 0 && ph > 0) scale = glm::vec2(drawable) / glm::vec2(pw, ph);
    }
    return {static_cast<float>(x) * scale.x,
            static_cast<float>(drawable.y) - static_cast<float>(y) * scale.y};
}

float AxisValue(Sint16 v) {
    // The Sint16 range is lopsided: -32768 / 32767 falls just below -1, so the clamp brings it
    // back.
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

KeyCode SdlInput::FromScancode(SDL_Scancode sc) {
    // Scancodes name physical keys, so WASD stays under the left hand on every layout.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    // These ranges map by offset, so the KeyCode letters, Alpha1 to Alpha9 and F1 to F12 must each
    // be consecutive. SDL places the 0 key after 9, so it has its own case below.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_UP:
            return KeyCode::Up;
        case SDL_SCANCODE_DOWN:
            return KeyCode::Down;
        case SDL_SCANCODE_LEFT:
            return KeyCode::Left;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::Right;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Enter;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

void SdlInput::Handle(const SDL_Event& ev, glm::ivec2 drawable) {
    Engine* engine = Engine::TryGet();
    // Events that arrive while no engine exists are dropped, and the state here stays as it was.
    if (!engine) return;
    InputSystem& in = engine->GetSystem<InputSystem>();
    State& s = S();
    // At least one pixel each way, so a drawable of zero size still gives usable coordinates.
    const glm::vec2 size = glm::max(drawable, glm::ivec2(1));
    switch (ev.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touches as 0..1 from the top left. With a drawable 800 pixels high, y 0.25
            // becomes 600 from the bottom.
            const glm::vec2 p{ev.tfinger.x * size.x, (1.0f - ev.tfinger.y) * size.y};
            const int id = FingerSlot(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
            if (id < 0) break;  // motion of a finger that went down before we listened
            if (ev.type == SDL_FINGERDOWN)
                in.PushFingerDown(id, p);
            else if (ev.type == SDL_FINGERMOTION)
                in.PushFingerMove(id, p);
            else {
                in.PushFingerUp(id, p);
                // Erased only after the release is pushed; from then on another finger can take
                // the number.
                s.fingers.erase(ev.tfinger.fingerId);
            }
            break;
        }
        // Mouse events SDL makes up from touches would count every finger twice.
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            const glm::vec2 p = MousePixels(ev.motion.windowID, ev.motion.x, ev.motion.y, size);
            in.PushMousePosition(p);
            if (s.mouseDown) in.PushFingerMove(InputSystem::kMouseFingerId, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // The touch itself arrives as a finger event, so its mouse copy is dropped here as
            // well.
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            const glm::vec2 p = MousePixels(ev.button.windowID, ev.button.x, ev.button.y, size);
            in.PushMousePosition(p);
            if (ev.button.button != SDL_BUTTON_LEFT) break;
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            // Comparing with mouseDown keeps presses and releases paired. After lost focus has
            // cleared the flag, the late release of the button pushes nothing.
            if (down && !s.mouseDown) in.PushFingerDown(InputSystem::kMouseFingerId, p);
            if (!down && s.mouseDown) in.PushFingerUp(InputSystem::kMouseFingerId, p);
            s.mouseDown = down;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat sends further key-down events while a key is held; only the real press
            // and release count.
            if (ev.key.repeat) break;
            if (KeyCode k = FromScancode(ev.key.keysym.scancode); k != KeyCode::None)
                in.PushKey(k, ev.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, while the removal event carries an instance id. The
            // map is therefore keyed by the instance id read from the opened controller.
            if (SDL_GameController* gc = SDL_GameControllerOpen(ev.cdevice.which)) {
                const SDL_JoystickID jid = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
                // Opening a controller that is already open raises its reference count in SDL, so
                // this close undoes just the extra open.
                if (s.controllers.count(jid))
                    SDL_GameControllerClose(gc);  // SDL re-announces open pads
                else
                    s.controllers[jid] = gc;
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = s.controllers.find(ev.cdevice.which); it != s.controllers.end()) {
                SDL_GameControllerClose(it->second);
                s.controllers.erase(it);
                // All controllers share one pair of sticks, and an unplugged one sends no final
                // centring event, so both are centred here.
                s.left = s.right = glm::vec2(0.0f);
                in.SetStick(Stick::Left, s.left);
                in.SetStick(Stick::Right, s.right);
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's stick y grows downwards; the game's grows upwards (forward, look up).
            const float v = AxisValue(ev.caxis.value);
            switch (ev.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    s.left.x = v;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    s.left.y = -v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    s.right.x = v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    s.right.y = -v;
                    break;
                default:
                    // Other axes, such as the triggers, leave the sticks unchanged, so nothing is
                    // pushed.
                    return;
            }
            // Each event carries one axis, so the stored values supply the other half of the
            // stick.
            in.SetStick(Stick::Left, s.left);
            in.SetStick(Stick::Right, s.right);
            break;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys and buttons released while the window is away would otherwise stay held.
                in.ReleaseAll();
                // Fingers still down are forgotten too: their later motion finds no slot and is
                // ignored until they touch again.
                s.fingers.clear();
                s.mouseDown = false;
                s.left = s.right = glm::vec2(0.0f);
            }
            break;
        default:
            break;
    }
}

// Clearing the map afterwards makes a second call harmless and leaves no closed handles behind.
void SdlInput::CloseControllers() {
    for (auto& [id, gc] : S().controllers) SDL_GameControllerClose(gc);
    S().controllers.clear();
}

}  // namespace eng
