#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

namespace eng {

// Timed routines are C++20 coroutines:
//
//   Routine Door::CountDown() {
//       co_await Wait(10.0f);        // scaled game seconds
//       co_await NextFrame{};
//       co_await WaitUntil{[&] { return ready; }};
//       co_await OtherRoutine();     // runs the nested routine to its end
//   }
//
// A Routine does nothing until it is given to Component::StartRoutine.
// Routines resume once a frame, after Update. A wait resumes on the first frame at or past its time,
// and never in the frame it began (Wait(0) means "next frame"). A routine that throws is logged and
// ends; so does a routine awaiting a nested routine that threw.

struct WaitState {
    enum Kind : uint8_t { None, Seconds, Realtime, Frame, Until, Child } kind = None;
    double resumeAt = 0;  // Seconds: game time, Realtime: unscaled time
    // Every wait gives up the rest of the frame it began in: resume only once frameCount > frame.
    uint64_t frame = 0;
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> parent;
        std::coroutine_handle<promise_type> child;
        bool failed = false;
        std::exception_ptr error;  // a nested routine's exception, rethrown in the routine awaiting it

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto p = h.promise().parent;
                if (p) {
                    p.promise().child = {};
                    return p;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine from another runs it nested, to its end.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        h_.promise().parent = parent;
        parent.promise().child = h_;
        parent.promise().wait.kind = WaitState::Child;
        return h_;
    }
    // A nested routine that threw ends its parent too, so the parent never runs on half-done work.
    void await_resume() const {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

private:
    Handle h_;
};

// Shared between the scheduler and every copy of a handle.
struct RoutineState {
    bool running = true;
    bool stopRequested = false;
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : s_(std::move(s)) {}
    bool IsRunning() const { return s_ && s_->running && !s_->stopRequested; }
    void Stop() {
        if (s_) s_->stopRequested = true;
    }
    void Reset() { s_.reset(); }
    explicit operator bool() const { return static_cast<bool>(s_); }

private:
    std::shared_ptr<RoutineState> s_;
};

namespace detail {
template <WaitState::Kind K>
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits for the given number of scaled game seconds.
detail::WaitAwaiter<WaitState::Seconds> Wait(float seconds);
// Waits for unscaled seconds, for things that run while the game is paused.
detail::WaitAwaiter<WaitState::Realtime> WaitRealtime(float seconds);

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Runs every started routine once per frame, after Update.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Routine r, ObjectId owner);
    void Tick();
    void StopOwnedBy(ObjectId owner);
    void StopAll();
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        Routine::Handle root;
        ObjectId owner;
        std::shared_ptr<RoutineState> state;
        // A copy of a timed wait, so a sleeping routine is skipped without touching its frame or state.
        // Stops that come from the scheduler reset it to None, which means "look at the routine".
        WaitState::Kind sleep = WaitState::None;
        uint64_t sleepFrame = 0;
        double wakeAt = 0;
    };
    static bool Ready(const WaitState& w);
    static bool StillAsleep(const Entry& e);
    static Routine::Handle Leaf(Routine::Handle h);
    static void NoteWait(Entry& e);
    void Sweep();
    std::vector<Entry> entries_;
    // > 0 while routine code runs (Tick, or the first run inside Start): frames are then only marked
    // for removal, never destroyed under the running code.
    int busy_ = 0;
};

}  // namespace eng
