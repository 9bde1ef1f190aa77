#include "engine/routine/Routine.h"

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// A little slack so a wait of exactly N fixed steps is not pushed one frame late by rounding.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void Routine::promise_type::unhandled_exception() {
    failed = true;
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
    return {std::move(s)};
}

detail::WaitAwaiter<WaitState::Realtime> WaitRealtime(float seconds) {
    WaitState s;
    s.kind = WaitState::Realtime;
    s.resumeAt = Time::unscaledTime() + seconds;
    return {std::move(s)};
}

void NextFrame::await_suspend(Routine::Handle h) noexcept {
    h.promise().wait.kind = WaitState::Frame;
    h.promise().wait.frame = Time::frameCount();
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Routine r, ObjectId owner) {
    if (!r.valid()) return {};
    auto state = std::make_shared<RoutineState>();
    Routine::Handle h = r.release();
    h.resume();  // runs up to the first wait, like a plain call would
    if (h.done()) {
        state->running = false;
        h.destroy();
        return RoutineHandle(state);
    }
    entries_.push_back({h, owner, state});
    return RoutineHandle(state);
}

Routine::Handle RoutineScheduler::Leaf(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

bool RoutineScheduler::Ready(const WaitState& w) {
    switch (w.kind) {
        case WaitState::None:
            return true;
        case WaitState::Seconds:
            return Time::timeAsDouble() + kTimeSlack >= w.resumeAt;
        case WaitState::Realtime:
            return Time::unscaledTime() + kTimeSlack >= w.resumeAt;
        case WaitState::Frame:
            return Time::frameCount() > w.frame;
        case WaitState::Until:
            return !w.until || w.until();
        case WaitState::Child:
            return false;
    }
    return true;
}

static bool OwnerAlive(ObjectId owner) {
    if (owner.gen == 0) return true;
    auto* c = static_cast<Component*>(ObjectRegistry::Lookup(owner));
    return c && c->gameObject() && c->gameObject()->activeInHierarchy() && !c->gameObject()->destroyPending();
}

void RoutineScheduler::Tick() {
    ticking_ = true;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Routine::Handle root = entries_[i].root;
        auto state = entries_[i].state;
        ObjectId owner = entries_[i].owner;
        if (!root || state->stopRequested || !OwnerAlive(owner)) {
            state->stopRequested = true;
            continue;
        }
        Routine::Handle leaf = Leaf(root);
        if (!Ready(leaf.promise().wait)) continue;
        leaf.promise().wait = {};
        leaf.resume();
        if (root.done()) state->running = false;
    }
    ticking_ = false;
    std::erase_if(entries_, [](Entry& e) {
        if (e.state->stopRequested || !e.state->running || e.root.done()) {
            e.state->running = false;
            e.root.destroy();
            return true;
        }
        return false;
    });
}

void RoutineScheduler::StopOwnedBy(ObjectId owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.state->stopRequested = true;
}

void RoutineScheduler::StopAll() {
    if (ticking_) {
        for (auto& e : entries_) e.state->stopRequested = true;
        return;
    }
    for (auto& e : entries_) {
        e.state->running = false;
        e.root.destroy();
    }
    entries_.clear();
}

}  // namespace eng
