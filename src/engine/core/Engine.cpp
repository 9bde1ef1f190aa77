/*
 * Owns the scene, the routine scheduler and the systems, and drives them one frame at a time. Step
 * sets the frame's time first, then runs the system phases around the scene's update passes and
 * the routine tick, and handles the destroy queue before a requested scene change. Systems sit in
 * one list sorted by phase, and AddSystem refreshes the start indices that RunPhase relies on. An
 * engine must exist before Get is called.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <iterator>
#include <stdexcept>

#include <spdlog/spdlog.h>

namespace eng {

Engine::Engine() {
    // Throwing before current_ is assigned leaves the running engine registered, since a
    // constructor that throws runs no destructor.
    if (current_) throw std::logic_error("only one engine may run at a time");
    current_ = this;
    Time::Reset();
    scene_ = std::make_unique<Scene>();
}

Engine::~Engine() {
    routines_.StopAll();
    for (auto& s : systems_) s.system->OnSceneUnload();
    scene_->UnloadAll(true);
    // Catches routines started while the scene was unloading, before the scene itself is freed.
    routines_.StopAll();
    scene_.reset();
    // Systems go last: components unregister from them while they are destroyed.
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->system.reset();
    systems_.clear();
    current_ = nullptr;
}

Engine& Engine::Get() {
    assert(current_ && "no engine is running");
    return *current_;
}

void Engine::AddSystem(SystemPhase phase, std::type_index key, std::unique_ptr<EngineSystem> sys) {
    systemIndex_[key] = sys.get();
    // upper_bound places a new system behind those of its own phase, so systems sharing a phase
    // step in the order they were added.
    auto pos = std::upper_bound(systems_.begin(), systems_.end(), phase,
                                [](SystemPhase p, const SystemSlot& s) { return p < s.phase; });
    systems_.insert(pos, SystemSlot{phase, std::move(sys)});
    // A phase without systems gets the index where the next phase begins, and RunPhase then stops
    // at once. With one Input and two Physics systems the starts are 0, 1, 1, 3, 3, 3.
    for (size_t p = 0; p < phaseStart_.size(); ++p)
        phaseStart_[p] = static_cast<size_t>(
            std::lower_bound(systems_.begin(), systems_.end(), static_cast<SystemPhase>(p),
                             [](const SystemSlot& s, SystemPhase q) { return s.phase < q; }) -
            systems_.begin());
}

void Engine::RunPhase(SystemPhase phase, float dt) {
    // The list is sorted by phase: start at the phase's first system, stop at the next phase.
    const size_t p = static_cast<size_t>(phase);
    for (size_t i = p < phaseStart_.size() ? phaseStart_[p] : 0; i < systems_.size() && systems_[i].phase == phase; ++i)
        systems_[i].system->Step(dt);
}

void Engine::Step(float unscaledDt) {
    Time::BeginFrame(unscaledDt);
    const float dt = Time::deltaTime();
    using Clock = std::chrono::steady_clock;
    Clock::time_point mark = timeFrames_ ? Clock::now() : Clock::time_point{};
    // Charges the time since the previous mark to the given part and moves the mark, so
    // consecutive parts leave no gap between them.
    auto done = [&](FramePart part) {
        if (!timeFrames_) return;
        const Clock::time_point now = Clock::now();
        frameSeconds_[static_cast<size_t>(part)] += std::chrono::duration<double>(now - mark).count();
        mark = now;
    };
    RunPhase(SystemPhase::Input, dt);
    done(FramePart::Input);
    // Contacts and trigger callbacks see where things ended last frame, before Update acts on them.
    RunPhase(SystemPhase::Physics, dt);
    done(FramePart::Physics);
    scene_->RunUpdate();
    done(FramePart::Update);
    routines_.Tick();
    done(FramePart::Routines);
    RunPhase(SystemPhase::Tween, dt);
    done(FramePart::Tweens);
    RunPhase(SystemPhase::Navigation, dt);
    done(FramePart::Navigation);
    RunPhase(SystemPhase::Animation, dt);
    done(FramePart::Animation);
    scene_->RunLateUpdate();
    done(FramePart::LateUpdate);
    RunPhase(SystemPhase::Late, dt);
    done(FramePart::Late);
    scene_->ProcessDestroyQueue();
    done(FramePart::Destroy);
    if (timeFrames_) ++timedFrames_;
    if (pendingScene_ >= 0) {
        int next = pendingScene_;
        // Cleared before loading, so a LoadScene call made during the build stays pending for the
        // next frame instead of being wiped.
        pendingScene_ = -1;
        LoadSceneNow(next);
    }
    for (auto& f : afterFrame) f();
}

const char* Engine::FramePartName(FramePart p) {
    static constexpr const char* kNames[] = {"input",      "physics",   "update",      "routines", "tweens",
                                             "navigation", "animation", "late update", "late",     "destroy"};
    static_assert(std::size(kNames) == static_cast<size_t>(FramePart::Count));
    return kNames[static_cast<size_t>(p)];
}

void Engine::Advance(float gameSeconds, float step) {
    if (step <= 0) step = fixedStep_;
    // Frames in which the game is paused (time scale 0) count by their real length, so a pause (an
    // advertisement) never holds this loop forever, and paused frames still run.
    double left = static_cast<double>(gameSeconds) - 1e-6;
    // The small amount taken off above keeps a rounding remainder from costing one more frame.
    while (left > 0 && !quitRequested_) {
        Step(step);
        const double d = Time::deltaTime();
        left -= d > 0 ? d : static_cast<double>(Time::unscaledDeltaTime());
    }
}

// The index is read before the move assignment empties the entry. Registering an index again
// replaces its scene.
void Engine::RegisterScene(SceneEntry entry) { scenes_[entry.buildIndex] = std::move(entry); }

void Engine::LoadScene(int buildIndex) { pendingScene_ = buildIndex; }

bool Engine::LoadSceneNow(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    // Checked before anything is unloaded, so an unknown index leaves the current scene running.
    if (it == scenes_.end()) {
        spdlog::error("no scene with build index {}", buildIndex);
        return false;
    }
    for (auto& s : systems_) s.system->OnSceneUnload();
    scene_->UnloadAll(false);
    activeScene_ = buildIndex;
    scene_->BeginBuild();
    bool ok = it->second.build(*scene_);
    // Runs even when the build failed, so the batch begun above is closed either way.
    scene_->EndBuild();
    if (!ok) spdlog::error("scene '{}' could not be built", it->second.name);
    return ok;
}

const std::string& Engine::activeSceneName() const {
    // Gives the returned reference something that outlives the call when no registered scene is
    // active.
    static const std::string none;
    auto it = scenes_.find(activeScene_);
    return it == scenes_.end() ? none : it->second.name;
}

}  // namespace eng
