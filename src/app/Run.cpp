#include "app/Run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <future>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/input/Script.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveQueue.h"
#include "engine/storage/Settings.h"
#include "engine/ui/UISystem.h"
#include "game/services/RemoteConfigService.h"
#include "game/player/ScriptVerbs.h"

#ifdef HOTEL_WITH_RENDER
#include "app/WindowedRun.h"
#include "engine/device/Module.h"
#endif

namespace app {

namespace {

constexpr int kSaveFailedExitCode = 5;
// When Run() began; the start-up figures are measured from here.
std::chrono::steady_clock::time_point g_runStarted;

spdlog::level::level_enum LevelFromName(const std::string& n) {
    return spdlog::level::from_str(n);
}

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
    // Temporaries and probes of a run that was killed are ours and of no use any more.
    for (const auto& stale : eng::Storage::RemoveStaleTemporaries(dir))
        spdlog::info("removed {}, left by an earlier run that was stopped mid-save", stale.filename().string());
    err = eng::Settings::Load(dir);
    if (!err.empty()) spdlog::error("{}", err);
    for (auto& [k, v] : o.settings) eng::Settings::Override(k, v);
    if (!o.remoteConfig.empty()) eng::Settings::Override(eng::Settings::kRemoteConfig, o.remoteConfig);
    // A store that cannot be opened is no reason to stop: the run keeps preferences in memory, and
    // Prefs::Open has said so once in the log.
    eng::Prefs::Open(dir);
    uint32_t seed =
        o.seed ? *o.seed : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    eng::Random::Seed(seed);
    if (o.offline) eng::Device::OverrideReachability(eng::NetworkReachability::NotReachable);
    spdlog::info("data folder {}, seed {}", dir.string(), seed);
    return -1;
}

bool QuitTimeReached(const Options& o) {
    return o.quitAfter && eng::Time::timeAsDouble() + 1e-9 >= *o.quitAfter;
}

int StartGame(const Options& o, eng::Engine& engine, eng::ScriptRunner::TakeScreenshot shot);

void PrintFrameTimes(const eng::Engine& engine) {
    const uint64_t frames = engine.timedFrames();
    if (frames == 0) return;
    double total = 0;
    for (double s : engine.frameSeconds()) total += s;
    std::printf("frame times over %llu frames (microseconds a frame):\n", static_cast<unsigned long long>(frames));
    for (size_t i = 0; i < engine.frameSeconds().size(); ++i)
        std::printf("  %-12s %8.2f\n", eng::Engine::FramePartName(static_cast<eng::Engine::FramePart>(i)),
                    engine.frameSeconds()[i] * 1e6 / static_cast<double>(frames));
    std::printf("  %-12s %8.2f\n", "all", total * 1e6 / static_cast<double>(frames));
}

int RunHeadless(const Options& o, eng::Engine& engine) {
    const float step = engine.fixedStep();
    eng::Time::SetTimeScale(o.timeScale);
    engine.SetFrameTiming(o.frameTimes);
    while (!engine.quitRequested() && !QuitTimeReached(o)) engine.Step(step);
    if (o.frameTimes) PrintFrameTimes(engine);
    return engine.exitCode();
}

#ifdef HOTEL_WITH_RENDER
int RunWindowed(const Options& o, eng::Engine& engine) {
    std::string why;
    app::RunWindowedFn run = nullptr;
    if (void* module = eng::LoadProgramModule(app::kWindowModuleFile, why))
        run = reinterpret_cast<app::RunWindowedFn>(eng::ModuleFunction(module, app::kRunWindowedSymbol, why));
    if (!run) {
        std::fprintf(stderr, "hotel: the window front end cannot be loaded: %s\n", why.c_str());
        return 1;
    }
    // A windowed run lets the scenes' parsed data files go once each scene stands (a headless run
    // keeps them: letting go costs time on its start-up path and saves memory it does not lack).
    content::SetKeepParsedFiles(false);
    const app::WindowedRun args{
        o,
        engine,
        [&](eng::ScriptRunner::TakeScreenshot shot) { return StartGame(o, engine, std::move(shot)); },
        [&] { return QuitTimeReached(o); },
        [&] { PrintFrameTimes(engine); },
        g_runStarted};
    return run(args);
}
#endif

// Loads the first scene and installs what the command line asks for. Returns an exit code, or -1.
int StartGame(const Options& o, eng::Engine& engine, eng::ScriptRunner::TakeScreenshot shot) {
    eng::InputSystem::Get();  // input runs first in the frame, before the UI reads touches
    content::RegisterScenes(engine);
    const int first = o.startScene.value_or(0);
    if (!engine.LoadSceneNow(first)) {
        std::fprintf(stderr, "hotel: scene %d could not be loaded (the log names the problem)\n", first);
        return 1;
    }
    if (!o.cameraAt.empty() && !content::PlaceCameraAt(o.cameraAt)) {
        std::fprintf(stderr, "hotel: no camera point named '%s'\n", o.cameraAt.c_str());
        return 1;
    }
    if (!o.scriptFile.empty()) {
        auto locate = [](const std::string& name, std::string& why) {
            return eng::UISystem::Get().LocateControl(name, why);
        };
        auto runner = eng::ScriptRunner::Install(o.scriptFile, locate, std::move(shot));
        if (!runner) {
            std::fprintf(stderr, "hotel: script %s could not be used (see the log)\n", o.scriptFile.c_str());
            return eng::ScriptRunner::kScriptErrorExitCode;
        }
        runner->placePlayer = [](eng::ScriptOp op, const std::string& name, std::string& why) {
            return op == eng::ScriptOp::Goto ? scriptverbs::GotoObject(name, why)
                                             : scriptverbs::LookAtObject(name, why);
        };
        runner->inspectControl = [](const std::string& name) {
            const auto p = eng::UISystem::Get().ProbeControl(name);
            return eng::ScriptRunner::ControlState{p.error, p.shown, p.hasText, p.text};
        };
        runner->typeText = [](const std::string& text, std::string& why) {
            eng::UISystem& ui = eng::UISystem::Get();
            if (!ui.focusedField()) {
                why = "no input field is focused (press one first)";
                return false;
            }
            ui.OnTextInput(text);
            return true;
        };
    }
    return -1;
}

int CheckSceneCommand() {
    std::string report;
    bool ok = content::CheckScenes(report);
    std::fputs(report.c_str(), ok ? stdout : stderr);
    if (!report.empty() && report.back() != '\n') std::fputc('\n', ok ? stdout : stderr);
    return ok ? 0 : 1;
}

}  // namespace

int Run(const Options& input) {
    g_runStarted = std::chrono::steady_clock::now();
    Options o = input;
    // The scene check starts the game scene, which writes saves: give it a scratch folder unless told.
    std::string scratch;
    if (o.checkScene && o.dataDir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hotel-check-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::fprintf(stderr, "hotel: cannot create a scratch folder for the scene check\n");
            return 1;
        }
        scratch = o.dataDir = tmpl;
    }
    int rc = PreparePlatform(o, "");
    if (rc >= 0) return rc;

    {
        eng::Engine engine;
        if (o.checkScene) {
            rc = CheckSceneCommand();
        } else {
#ifdef HOTEL_WITH_RENDER
            const bool windowed = !o.headless;
#else
            const bool windowed = false;
            if (!o.headless) spdlog::warn("this build has no window; running headless");
#endif
            if (windowed) {
#ifdef HOTEL_WITH_RENDER
                rc = RunWindowed(o, engine);
#endif
            } else {
                if (!o.screenshot.empty()) spdlog::warn("--screenshot needs a window; ignored when headless");
                rc = StartGame(o, engine, {});
                if (rc < 0) rc = RunHeadless(o, engine);
            }
        }
    }
    // A fetch still running may end within a second and log its outcome in hotel.log; after that it is
    // given up, so a server that never finishes cannot keep the game from exiting.
    RemoteConfigService::DefaultInstance().FinishOrAbandon(std::chrono::seconds(1));
    eng::Storage::FlushQueuedWrites();
    if (const int failed = eng::Storage::FailedQueuedWrites(); failed > 0) {
        // Each failure was logged when it happened; the end of the run must not look like success.
        spdlog::error("{} save{} of this run failed; the changes they held are not on disk", failed,
                      failed == 1 ? "" : "s");
        if (rc == 0) rc = kSaveFailedExitCode;
    }
    eng::Prefs::Close();
    eng::Log::Shutdown();
    if (!scratch.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return rc;
}

}  // namespace app
