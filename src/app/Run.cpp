#include "app/Run.h"

#include <chrono>
#include <cstdio>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveQueue.h"
#include "engine/storage/Settings.h"

#ifdef HOTEL_WITH_RENDER
#include "render/RenderFrontEnd.h"
#endif

namespace app {

namespace {

spdlog::level::level_enum LevelFromName(const std::string& n) { return spdlog::level::from_str(n); }

// Everything that must be in place before the first scene loads. Returns an exit code, or -1 to go on.
int PreparePlatform(const Options& o, std::string frontEndDefaultDir) {
    auto dir = eng::Storage::ResolveDataDir(o.dataDir, frontEndDefaultDir);
    std::string err = eng::Storage::PrepareDataDir(dir);
    if (!err.empty()) {
        std::fprintf(stderr, "hotel: %s\n", err.c_str());
        return 1;
    }
    eng::Storage::SetDataPath(dir);
    err = eng::Log::Init(dir, LevelFromName(o.logLevel));
    if (!err.empty()) {
        std::fprintf(stderr, "hotel: %s\n", err.c_str());
        return 1;
    }
    err = eng::Settings::Load(dir);
    if (!err.empty()) spdlog::error("{}", err);
    for (auto& [k, v] : o.settings) eng::Settings::Override(k, v);
    if (!o.remoteConfig.empty()) eng::Settings::Override(eng::Settings::kRemoteConfig, o.remoteConfig);
    if (!eng::Prefs::Open(dir)) {
        std::fprintf(stderr, "hotel: cannot open the preferences store in '%s': %s\n", dir.string().c_str(),
                     eng::Prefs::Get().LastError().c_str());
        return 1;
    }
    uint32_t seed = o.seed ? *o.seed
                           : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    eng::Random::Seed(seed);
    if (o.offline) eng::Device::OverrideReachability(eng::NetworkReachability::NotReachable);
    spdlog::info("data folder {}, seed {}", dir.string(), seed);
    return -1;
}

bool QuitTimeReached(const Options& o) {
    return o.quitAfter && eng::Time::timeAsDouble() + 1e-9 >= *o.quitAfter;
}

int RunHeadless(const Options& o, eng::Engine& engine) {
    const float step = engine.fixedStep();
    eng::Time::SetTimeScale(o.timeScale);
    while (!engine.quitRequested() && !QuitTimeReached(o)) engine.Step(step);
    return engine.exitCode();
}

#ifdef HOTEL_WITH_RENDER
int RunWindowed(const Options& o, eng::Engine& engine) {
    eng::RenderFrontEnd fe;
    std::string err;
    if (!fe.Init(o.width, o.height, err)) {
        std::fprintf(stderr, "hotel: %s\n", err.c_str());
        return 1;
    }
    eng::Time::SetTimeScale(o.timeScale);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!engine.quitRequested() && !QuitTimeReached(o) && fe.PumpEvents()) {
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A stall (window dragged, debugger) must not turn into one huge game step.
        if (dt > 0.1f) dt = 0.1f;
        if (dt <= 0.0f) dt = 1.0f / 240.0f;
        engine.Step(dt);
        fe.Draw();
    }
    int rc = engine.exitCode();
    if (!o.screenshot.empty() && !fe.SaveScreenshot(o.screenshot, &err)) {
        std::fprintf(stderr, "hotel: screenshot not written: %s\n", err.c_str());
        if (rc == 0) rc = 1;
    }
    fe.Shutdown();
    return rc;
}
#endif

}  // namespace

int Run(const Options& o) {
    int rc = PreparePlatform(o, "");
    if (rc >= 0) return rc;

    {
        eng::Engine engine;
#ifdef HOTEL_WITH_RENDER
        rc = o.headless ? RunHeadless(o, engine) : RunWindowed(o, engine);
#else
        if (!o.headless) spdlog::warn("this build has no window; running headless");
        rc = RunHeadless(o, engine);
#endif
    }
    eng::Storage::FlushQueuedWrites();
    eng::Prefs::Close();
    eng::Log::Shutdown();
    return rc;
}

}  // namespace app
