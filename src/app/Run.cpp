#include "app/Run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#ifdef __GLIBC__
#include <malloc.h>
#endif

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
#include "engine/audio/Audio.h"
#include "engine/camera/Camera.h"
#include "render/RenderFrontEnd.h"
#include "render/SdlAudio.h"
#include "render/SdlInput.h"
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

// Once the first scene stands, the memory that building it freed (its parsed data files above all) goes
// back to the system: the scene is built on a thread of its own, whose malloc arena would otherwise keep
// every freed piece resident.
void ReleaseStartUpMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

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
// The driver's binaries of the renderer's programs, in "cache/" of the data folder beside the navmesh.
eng::ProgramStore DataFolderProgramStore() {
    if (eng::Storage::DataPath().empty()) return {};
    const std::filesystem::path dir = std::filesystem::path(eng::Storage::DataPath()) / "cache";
    return {[dir](const std::string& name) { return eng::Storage::ReadFile(dir / name); },
            [dir](const std::string& name, std::string bytes) {
                std::error_code ec;
                std::filesystem::create_directories(dir, ec);
                eng::Storage::WriteFileAtomicQueued(dir / name, std::move(bytes));
            }};
}

int RunWindowed(const Options& o, eng::Engine& engine) {
    eng::RenderFrontEnd fe;
    auto shot = [&fe](const std::string& file, std::string& why) { return fe.SaveScreenshot(file, &why); };
    // The scene is built on a thread of its own while the window and its GL context open: neither
    // needs the other, and each takes about as long. Until the window reports its size, the UI lays
    // out for the size asked for.
    eng::RenderFrontEnd::PrepareEnvironment();
    eng::Camera::SetScreenSize({o.width, o.height});
    // The sound device opens on a thread too, once SDL's video is up; sounds the scene starts
    // meanwhile (music that plays on awake) carry over to it.
    std::promise<bool> windowOpened;
    eng::SdlAudio::InstallInBackground(windowOpened.get_future().share());
    content::SetKeepParsedFiles(false);
    std::future<int> building = std::async(std::launch::async, [&] {
        const int rc = StartGame(o, engine, shot);
        // Lays the UI out once: the glyphs of its texts are drawn into the font atlas here rather
        // than in the first frame.
        if (rc < 0) {
            eng::UISystem::Get().BuildDrawList();
            ReleaseStartUpMemory();
        }
        return rc;
    });
    eng::FrontEndOptions fo;
    fo.width = o.width;
    fo.height = o.height;
    fo.setsScreenSize = false;
    fo.programs = DataFolderProgramStore();
    std::string err;
    const bool opened = fe.Init(fo, err);
    windowOpened.set_value(opened);
    const int started = building.get();
    if (!opened) {
        eng::Audio::SetBackend(nullptr);
        std::fprintf(stderr, "hotel: %s\n", err.c_str());
        return 1;
    }
    eng::Camera::SetScreenSize(fe.drawableSize());
    auto closeDevices = [&fe] {
        // Audio and controllers close while SDL still runs.
        eng::Audio::SetBackend(nullptr);
        eng::SdlInput::CloseControllers();
        fe.Shutdown();
    };
    if (started >= 0) {
        closeDevices();
        return started;
    }
    eng::Time::SetTimeScale(o.timeScale);
    engine.SetFrameTiming(o.frameTimes);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const auto firstFrame = last;
    std::vector<float> frameMs;
    eng::FramePacer pacer;  // the game's target frame rate caps the loop when vsync does not
    while (!engine.quitRequested() && !QuitTimeReached(o) && fe.PumpEvents()) {
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        if (frameMs.size() < 1'000'000) frameMs.push_back(dt * 1000.0f);
        // A stall (window dragged, debugger) must not turn into one huge game step.
        if (dt > 0.1f) dt = 0.1f;
        if (dt <= 0.0f) dt = 1.0f / 240.0f;
        eng::SdlAudio::Poll();
        engine.Step(dt);
        const long long shownBefore = fe.framesShown();
        fe.Draw();
        if (shownBefore == 0 && fe.framesShown() > 0)
            spdlog::info("first frame shown {:.0f} ms after start",
                         std::chrono::duration<double, std::milli>(Clock::now() - g_runStarted).count());
        pacer.Pace();  // before the next input is read, so that input is as fresh as it can be
    }
    if (frameMs.size() > 1) {
        // The first entry is the time before the first frame, not a frame.
        std::vector<float> sorted(frameMs.begin() + 1, frameMs.end());
        std::sort(sorted.begin(), sorted.end());
        const double seconds = std::chrono::duration<double>(last - firstFrame).count();
        spdlog::info(
            "{} frames in {:.1f} s ({:.1f} a second); frame time median {:.1f} ms, 95th percentile {:.1f} ms",
            frameMs.size(), seconds, double(frameMs.size()) / std::max(seconds, 1e-9),
            sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100]);
    }
    if (o.frameTimes) PrintFrameTimes(engine);
    int rc = engine.exitCode();
    if (!o.screenshot.empty() && !fe.SaveScreenshot(o.screenshot, &err)) {
        std::fprintf(stderr, "hotel: screenshot not written: %s\n", err.c_str());
        if (rc == 0) rc = 1;
    }
    closeDevices();
    return rc;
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
