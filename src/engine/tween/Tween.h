#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace eng {

// Tweens animate a value from wherever it is when the tween starts (after its delay) to an end value.
//
//   DOMove(go, {0, 2, 0}, 1.0f)
//       .SetEase(Ease::OutBack)
//       .SetDelay(1)
//       .SetLoops(10, LoopType::Restart)
//       .SetId("coinPop")
//       .OnComplete([] { ... });
//
// A tween with a target dies silently (no OnComplete) once the target object is destroyed.
// Tweens created during the tween step (from a callback) first advance on the next frame.

enum class LoopType : uint8_t {
    Restart,      // every loop runs start -> end
    Yoyo,         // odd loops run back end -> start
    Incremental,  // every loop starts where the one before ended (the body captures its start again)
};

// What a tween animates. Capture() reads the start values when the tween starts; Apply() writes the
// value for an eased progress (0..1, beyond that for the Back curves) and the plain linear progress.
class TweenBody {
public:
    virtual ~TweenBody() = default;
    virtual void Capture() = 0;
    virtual void Apply(float eased, float linear) = 0;

    // Memory that Apply writes (a transform, say); the manager fetches it a few tweens ahead.
    void SetPrefetchHint(const void* hot) { hot_ = hot; }
    // Set by bodies that turn their target, so a navigation agent leaves the turning to the tween.
    void SetTurnsTarget() { turns_ = true; }

private:
    friend class TweenManager;
    friend class TweenHandle;
    const void* hot_ = nullptr;
    bool turns_ = false;
    // Rarely set, so kept apart: the step then reads one cache line of the body.
    struct Extras {
        std::string id;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
    };
    Extras& extras() {
        if (!extras_) extras_ = std::make_unique<Extras>();
        return *extras_;
    }
    std::unique_ptr<Extras> extras_;
};

// A cheap handle to one tween; it reads as inactive once the tween has finished or been killed.
// Setters do nothing on an inactive handle, so a chain on a finished tween is harmless.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease e);
    TweenHandle& SetDelay(float seconds);
    // count < 0 loops forever; 0 and 1 both mean a single run.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    TweenHandle& SetId(std::string id);
    // Runs after the end value is applied, once; never for a killed tween.
    TweenHandle& OnComplete(std::function<void()> fn);
    // Runs after every applied step (including the final one).
    TweenHandle& OnUpdate(std::function<void()> fn);
    // Unscaled tweens advance with real time, so they run while the game is paused.
    TweenHandle& SetUnscaled(bool unscaled = true);
    // A paused tween keeps its place and does not advance until played again.
    TweenHandle& Pause();
    TweenHandle& Play();

    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused
    // Jumps to the end state (the final loop's end), fires OnComplete once and removes the tween.
    void Complete();
    void Kill(bool complete = false);

private:
    friend class TweenManager;
    TweenHandle(uint32_t slot, uint32_t serial) : slot_(slot), serial_(serial) {}
    template <class F>
    TweenHandle& Edit(F&& edit);
    uint32_t slot_ = 0;
    uint32_t serial_ = 0;  // 0 never names a tween
};

// Steps every tween once per frame, after routines. Tweens live in one flat vector; dead ones are
// only marked during the step (callbacks may kill or start tweens) and swept at its end.
class TweenManager final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Tween;

    TweenManager() = default;
    ~TweenManager() override;

    // target: the object whose death ends the tween; an empty id means "no target".
    TweenHandle Add(ObjectId target, std::unique_ptr<TweenBody> body, float duration);

    void Step(float deltaTime) override;

    // All return how many tweens they affected.
    int Complete(std::string_view id);
    int Kill(std::string_view id, bool complete = false);
    int KillTarget(ObjectId target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(std::string_view id) const;
    bool IsTweening(ObjectId target) const;
    // A started, playing tween is turning this object (see TweenBody::SetTurnsTarget).
    bool IsTurning(ObjectId target) const;
    size_t ActiveCount() const;

private:
    friend class TweenHandle;
    struct Record {
        std::unique_ptr<TweenBody> body;
        ObjectId target;
        uint32_t slot = 0;
        uint32_t serial = 0;
        size_t idHash = 0;
        float duration = 0;
        float delay = 0;
        double elapsed = 0;  // in the delay before start, then within the current loop
        int loops = 1;
        int loopIndex = 0;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        bool hasTarget = false;
        bool hasId = false;
        bool started = false;
        bool unscaled = false;
        bool paused = false;
        bool dead = false;
    };
    struct Slot {
        uint32_t serial = 0;  // serial of the live tween in this slot, 0 when free or dead
        uint32_t index = 0;   // position in records_
    };

    static constexpr size_t kNone = static_cast<size_t>(-1);
    size_t IndexOf(const TweenHandle& h) const;
    bool TargetGone(const Record& r) const;
    bool MatchesId(const Record& r, std::string_view id, size_t hash) const;
    void Advance(size_t i, float dt);
    void Finish(size_t i);
    static void RunOnUpdate(TweenBody& b);
    void CompleteAt(size_t i);
    void Retire(Record& r);
    void Sweep();
    template <class Pred>
    int KillWhere(Pred pred, bool complete);

    std::vector<Record> records_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    // Objects turned by a running tween, with how many such tweens; few at a time, so a flat list.
    std::vector<std::pair<ObjectId, int>> turning_;
    void SetTurning(Record& r, bool on);
    size_t deadCount_ = 0;
    int stepping_ = 0;
};

// Controls by id on the running engine's tweens; safe to call when no tween was ever made.
namespace Tweens {
int Complete(std::string_view id);
int Kill(std::string_view id, bool complete = false);
int KillTarget(ObjectId target, bool complete = false);
int KillAll(bool complete = false);
bool IsTweening(std::string_view id);
bool IsTweening(ObjectId target);
bool IsTurning(ObjectId target);
}  // namespace Tweens

// ---- Generic value tweens ------------------------------------------------------------------------

// Linear interpolation that lets eased progress overshoot (Back curves) for every supported type.
template <class T>
T TweenLerp(const T& from, const T& to, float t) {
    if constexpr (std::is_same_v<T, int>) {
        return static_cast<int>(
            std::lround(static_cast<double>(from) + (static_cast<double>(to) - from) * t));
    } else if constexpr (std::is_same_v<T, glm::quat>) {
        return glm::normalize(glm::slerp(from, to, t));
    } else {
        return from + (to - from) * t;
    }
}

template <class T, class Getter, class Setter>
class ValueTweenBody final : public TweenBody {
public:
    ValueTweenBody(Getter get, Setter set, T end) : set_(std::move(set)), to_(end), get_(std::move(get)) {}
    void Capture() override { from_ = static_cast<T>(get_()); }
    void Apply(float eased, float) override { set_(TweenLerp(from_, to_, eased)); }

private:
    // What every step reads comes first; the getter is only used at the start.
    Setter set_;
    T from_{};
    T to_;
    Getter get_;
};

// Tweens any value reached through a getter and a setter: float, int (rounded), glm::vec2/3/4 and
// glm::quat (slerp). The setter runs every step, so it can also format a label as the value runs.
//     TweenTo(image->instanceId(), [=] { return image->color.a; },
//             [=](float a) { image->color.a = a; }, 0.0f, 0.5f);
// `hot`: optional prefetch hint, the memory the setter writes.
template <class T, class Getter, class Setter>
TweenHandle TweenTo(ObjectId target, Getter get, Setter set, T end, float duration,
                    const void* hot = nullptr) {
    auto body = std::make_unique<ValueTweenBody<T, Getter, Setter>>(std::move(get), std::move(set), end);
    body->SetPrefetchHint(hot);
    return Engine::Get().GetSystem<TweenManager>().Add(target, std::move(body), duration);
}

template <class Getter, class Setter>
TweenHandle TweenFloat(ObjectId target, Getter get, Setter set, float end, float duration) {
    return TweenTo<float>(target, std::move(get), std::move(set), end, duration);
}

template <class Getter, class Setter>
TweenHandle TweenInt(ObjectId target, Getter get, Setter set, int end, float duration) {
    return TweenTo<int>(target, std::move(get), std::move(set), end, duration);
}

}  // namespace eng
