/*
 * Turns queued raw events into one consistent picture of touches and keys per frame. The push
 * functions only append to a queue; a step lets the sources feed it, ages last frame's touches,
 * clears the key edges, applies the queue in order and finally ticks the joysticks, which read the
 * finished touches. Events that cannot be shown yet go back to the front of the queue for the next
 * step. Stick values bypass the queue and take effect at once.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Time.h"
#include "engine/input/Joystick.h"

namespace eng {

glm::vec2 ApplyRadialDeadZone(glm::vec2 v, float deadZone) {
    const float len = glm::length(v);
    // The second test matters when the dead zone is negative: a zero vector would otherwise be
    // divided by its own length.
    if (len <= deadZone || len <= 0.0f) return glm::vec2(0.0f);
    // With a dead zone of 0.2, a length of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. The small floor
    // avoids dividing by zero when the dead zone is 1.
    const float scaled = std::min(1.0f, (len - deadZone) / std::max(1e-6f, 1.0f - deadZone));
    return v / len * scaled;
}

void InputSystem::PushFingerDown(int id, glm::vec2 p) {
    queue_.push_back({RawKind::Down, id, p, true});
}
void InputSystem::PushFingerMove(int id, glm::vec2 p) {
    queue_.push_back({RawKind::Move, id, p, true});
}
void InputSystem::PushFingerUp(int id, glm::vec2 p) {
    queue_.push_back({RawKind::Up, id, p, false});
}
void InputSystem::PushFingerCancel(int id) {
    queue_.push_back({RawKind::Cancel, id, {}, false});
}
void InputSystem::PushMousePosition(glm::vec2 p) {
    queue_.push_back({RawKind::Mouse, 0, p, false});
}
void InputSystem::PushKey(KeyCode key, bool down) {
    // Index turns codes beyond the table into 0, so they are dropped here instead of sharing slot
    // 0.
    if (key == KeyCode::None || Index(key) == 0) return;
    queue_.push_back({RawKind::Key, static_cast<int>(Index(key)), {}, down});
}

void InputSystem::SetStick(Stick s, glm::vec2 v) {
    sticks_[static_cast<int>(s)] = glm::clamp(v, -1.0f, 1.0f);
}

// Touches and keys are released through the queue, so the change shows in the next step as
// ordinary cancels and key-ups; the sticks drop to zero immediately.
void InputSystem::ReleaseAll() {
    for (const Touch& t : touches_)
        if (IsTouchDown(t.phase)) PushFingerCancel(t.fingerId);
    for (size_t i = 1; i < kKeyCodeCount; ++i)
        if (held_.test(i)) queue_.push_back({RawKind::Key, static_cast<int>(i), {}, false});
    sticks_ = {glm::vec2(0.0f), glm::vec2(0.0f)};
}

void InputSystem::AddSource(std::shared_ptr<InputSource> source) {
    if (source) sources_.push_back(std::move(source));
}

void InputSystem::RemoveSource(const InputSource* source) {
    std::erase_if(sources_, [source](const std::shared_ptr<InputSource>& s) { return s.get() == source; });
}

void InputSystem::Register(Joystick* j) {
    if (std::find(joysticks_.begin(), joysticks_.end(), j) == joysticks_.end()) joysticks_.push_back(j);
}

void InputSystem::Unregister(Joystick* j) {
    std::erase(joysticks_, j);
}

Touch* InputSystem::FindTouch(int id) {
    for (Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// True means the event is finished with, including when it was ignored as a repeat or a stray.
// False means the key or touch state is unchanged and the caller must offer the event again next
// frame.
bool InputSystem::Apply(const RawEvent& e, std::bitset<kKeyCodeCount>& keysChanged) {
    switch (e.kind) {
        case RawKind::Mouse:
            mouse_ = e.pos;
            return true;
        case RawKind::Key: {
            const size_t k = static_cast<size_t>(e.id);
            if (held_.test(k) == e.down) return true;  // repeat or a stray release
            if (keysChanged.test(k)) return false;     // pressed and released within one frame
            keysChanged.set(k);
            held_.set(k, e.down);
            (e.down ? down_ : up_).set(k);
            return true;
        }
        default:
            break;
    }
    Touch* t = FindTouch(e.id);
    // A cancel carries no position, so the mouse stays where it was.
    if (e.id == kMouseFingerId) mouse_ = e.kind == RawKind::Cancel ? mouse_ : e.pos;
    switch (e.kind) {
        case RawKind::Down:
            if (!t) {
                Touch n;
                n.fingerId = e.id;
                n.position = e.pos;
                n.phase = TouchPhase::Began;
                n.deltaTime = Time::unscaledDeltaTime();
                touches_.push_back(n);
                return true;
            }
            if (!IsTouchDown(t->phase)) return false;  // lifted this frame: lands again next frame
            [[fallthrough]];                           // a second down without an up: treat as a move
        case RawKind::Move:
            if (!t || !IsTouchDown(t->phase)) return true;
            // A touch that began this frame just takes the new position and keeps its phase.
            // Otherwise the moves add up: x going 10, 14, 19 within a frame gives a delta of 9,
            // and a path that returns to its start counts as stationary.
            if (t->phase != TouchPhase::Began) {
                t->deltaPosition += e.pos - t->position;
                t->phase = t->deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
            }
            t->position = e.pos;
            return true;
        case RawKind::Up:
        case RawKind::Cancel:
            if (!t || !IsTouchDown(t->phase)) return true;
            if (t->phase == TouchPhase::Began) return false;  // show the Began frame first
            if (e.kind == RawKind::Up) {
                t->deltaPosition += e.pos - t->position;
                t->position = e.pos;
            }
            t->phase = e.kind == RawKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        default:
            return true;
    }
}

void InputSystem::Step(float deltaTime) {
    // Sources may add or remove sources while feeding; iterate over a copy.
    auto sources = sources_;
    for (auto& s : sources) s->Feed(*this, deltaTime);

    // Ended and cancelled touches have been visible for one frame by now. They must go before the
    // queue is applied, so that the same finger id can land again.
    std::erase_if(touches_, [](const Touch& t) { return !IsTouchDown(t.phase); });
    for (Touch& t : touches_) {
        t.deltaPosition = glm::vec2(0.0f);
        t.phase = TouchPhase::Stationary;
        t.deltaTime = Time::unscaledDeltaTime();
    }
    down_.reset();
    up_.reset();

    std::vector<RawEvent> pending;
    pending.swap(queue_);
    std::vector<RawEvent> carried;
    std::unordered_set<int> heldFingers;
    std::bitset<kKeyCodeCount> heldKeys, keysChanged;
    // For one finger, down, up, down queued together take three frames: Began with two events
    // carried, then Ended with the second down carried, then Began again.
    for (const RawEvent& e : pending) {
        // Once one event of a finger or key waits, the later ones wait behind it to keep their order.
        const bool isKey = e.kind == RawKind::Key;
        if (e.kind != RawKind::Mouse &&
            (isKey ? heldKeys.test(static_cast<size_t>(e.id)) : heldFingers.count(e.id) > 0)) {
            carried.push_back(e);
            continue;
        }
        if (Apply(e, keysChanged)) continue;
        carried.push_back(e);
        if (isKey)
            heldKeys.set(static_cast<size_t>(e.id));
        else
            heldFingers.insert(e.id);
    }
    carried.insert(carried.end(), queue_.begin(), queue_.end());
    queue_.swap(carried);

    // Unscaled time keeps the look speed independent of the game clock: at full tilt, 900 pixels
    // per second is 15 pixels in a frame of 1/60 s.
    lookDelta_ = stick(Stick::Right) * lookSpeed * Time::unscaledDeltaTime();

    // A copy, so that a tick which registers or unregisters a joystick does not disturb the loop.
    auto joysticks = joysticks_;
    for (Joystick* j : joysticks) j->Tick(*this);
}

glm::vec2 InputSystem::keyboardAxes() const {
    glm::vec2 v{0.0f};
    if (GetKey(KeyCode::D) || GetKey(KeyCode::Right)) v.x += 1.0f;
    if (GetKey(KeyCode::A) || GetKey(KeyCode::Left)) v.x -= 1.0f;
    if (GetKey(KeyCode::W) || GetKey(KeyCode::Up)) v.y += 1.0f;
    if (GetKey(KeyCode::S) || GetKey(KeyCode::Down)) v.y -= 1.0f;
    // Diagonals are not faster than straight walking.
    const float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

glm::vec2 InputSystem::stick(Stick s) const {
    return ApplyRadialDeadZone(rawStick(s), stickDeadZone);
}

}  // namespace eng
