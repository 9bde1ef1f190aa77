#include "engine/routine/Routine.h"

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// A little slack so a wait of exactly N fixed steps is not pushed one frame late by rounding.
constexpr double kTimeSlack = 1e-6;
constexpr size_t kLookAhead = 8;
}  // namespace

void Routine::promise_type::unhandled_exception() {
    failed = true;
    if (parent) {
        error = std::current_exception();  // the awaiting routine rethrows it; logged once, at the top
        return;
    }
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        spdlog::error("routine stopped by an exception: {}", e.what());
    } catch (...) {
        spdlog::error("routine stopped by an unknown exception");
    }
}

detail::WaitAwaiter<WaitState::Seconds> Wait(float seconds) {
    WaitState s;
    s.kind = WaitState::Seconds;
    s.resumeAt = Time::timeAsDouble() + seconds;
    s.frame = Time::frameCount();
    return {std::move(s)};
}

detail::WaitAwaiter<WaitState::Realtime> WaitRealtime(float seconds) {
    WaitState s;
    s.kind = WaitState::Realtime;
    s.resumeAt = Time::unscaledTime() + seconds;
    s.frame = Time::frameCount();
    return {std::move(s)};
}

void NextFrame::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait.kind = WaitState::Frame;
    h.promise().wait.frame = Time::frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait.kind = WaitState::Until;
    h.promise().wait.frame = Time::frameCount();
    h.promise().wait.until = std::move(condition);
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine r, ObjectId owner) {
    if (!r.valid()) return {};
    auto state = std::make_shared<RoutineState>();
    Routine::Handle h = r.release();
    // Listed before it first runs, so a stop issued by its own first steps reaches it.
    entries_.push_back({h, owner, state});
    const size_t at = entries_.size() - 1;  // nothing removes entries while routine code runs
    ++busy_;
    h.resume();  // runs up to the first wait, like a plain call would
    --busy_;
    if (h.done()) {
        state->running = false;
    } else {
        NoteWait(entries_[at]);
    }
    if ((!state->running || state->stopRequested) && busy_ == 0) {
        // Ended or stopped in its first steps: drop it now (it sits near the back).
        state->running = false;
        for (size_t i = entries_.size(); i-- > 0;) {
            if (entries_[i].state == state) {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                h.destroy();
                break;
            }
        }
    }
    return RoutineHandle(state);
}

Routine::Handle RoutineScheduler::Leaf(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

void RoutineScheduler::NoteWait(Entry& e) {
    if (e.state->stopRequested) {
        e.sleep = WaitState::None;
        return;
    }
    const WaitState& w = Leaf(e.root).promise().wait;
    const bool timed = w.kind == WaitState::Seconds || w.kind == WaitState::Realtime;
    e.sleep = timed ? w.kind : WaitState::None;
    e.sleepFrame = w.frame;
    e.wakeAt = w.resumeAt;
}

bool RoutineScheduler::StillAsleep(const Entry& e) {
    if (e.sleep == WaitState::None) return false;
    if (Time::frameCount() <= e.sleepFrame) return true;
    const double now = e.sleep == WaitState::Seconds ? Time::timeAsDouble() : Time::unscaledTime();
    return now + kTimeSlack < e.wakeAt;
}

bool RoutineScheduler::Ready(const WaitState& w) {
    switch (w.kind) {
        case WaitState::None:
            return true;
        case WaitState::Seconds:
            return Time::frameCount() > w.frame && Time::timeAsDouble() + kTimeSlack >= w.resumeAt;
        case WaitState::Realtime:
            return Time::frameCount() > w.frame && Time::unscaledTime() + kTimeSlack >= w.resumeAt;
        case WaitState::Frame:
            return Time::frameCount() > w.frame;
        case WaitState::Until:
            return Time::frameCount() > w.frame && (!w.until || w.until());
        case WaitState::Child:
            return false;
    }
    return true;
}

// Deactivating or destroying an owner stops its routines there and then (StopOwnedBy), so before a
// resume it is enough to know the owner still exists; that needs no read of the object itself.
static bool OwnerAlive(ObjectId owner) {
    return owner.gen == 0 || ObjectRegistry::Lookup(owner) != nullptr;
}

void RoutineScheduler::Tick() {
    ++busy_;
    bool anyEnded = false;
    // Routines started while ticking land past `n` and first resume next frame.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // The state and the frame live all over the heap: ask for them a few routines ahead.
        if (i + kLookAhead < n && !StillAsleep(entries_[i + kLookAhead])) {
            __builtin_prefetch(entries_[i + kLookAhead].state.get());
            __builtin_prefetch(entries_[i + kLookAhead].root.address());
        }
        if (StillAsleep(entries_[i])) continue;
        // Copies: resuming may start routines and so move entries_. The state object itself stays put.
        const Routine::Handle root = entries_[i].root;
        RoutineState* state = entries_[i].state.get();
        if (!state->running || state->stopRequested) {
            anyEnded = true;
            continue;
        }
        Routine::Handle leaf = Leaf(root);
        if (!Ready(leaf.promise().wait)) continue;
        if (!OwnerAlive(entries_[i].owner)) {
            state->stopRequested = true;
            anyEnded = true;
            continue;
        }
        leaf.promise().wait = {};
        leaf.resume();
        if (root.done()) {
            state->running = false;
        } else {
            NoteWait(entries_[i]);
        }
        if (!state->running || state->stopRequested) anyEnded = true;
    }
    --busy_;
    // Routines started during the pass may have ended at once; they sit past `n`.
    for (size_t i = n; i < entries_.size() && !anyEnded; ++i)
        anyEnded = !entries_[i].state->running || entries_[i].state->stopRequested;
    if (busy_ == 0 && anyEnded) Sweep();
}

void RoutineScheduler::Sweep() {
    std::vector<Routine::Handle> finished;
    std::erase_if(entries_, [&](Entry& e) {
        if (e.state->stopRequested || !e.state->running || e.root.done()) {
            e.state->running = false;
            finished.push_back(e.root);
            return true;
        }
        return false;
    });
    // Destroyed after the list is settled: a frame's locals may start or stop routines as they go.
    for (Routine::Handle h : finished) h.destroy();
}

void RoutineScheduler::StopOwnedBy(ObjectId owner) {
    for (auto& e : entries_) {
        if (e.owner != owner) continue;
        e.state->stopRequested = true;
        e.sleep = WaitState::None;  // so the next pass sees the stop and frees it
    }
}

void RoutineScheduler::StopAll() {
    for (auto& e : entries_) {
        e.state->stopRequested = true;
        e.sleep = WaitState::None;
    }
    if (busy_ == 0) Sweep();
}

}  // namespace eng
