// The windowed run: the window, its GL context and the sound device open while the first scene is
// built, then the frame loop draws until the window closes or the quit time is reached. Built as the
// module hotel_window.so (see app/WindowedRun.h).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/WindowedRun.h"
#include "engine/audio/Audio.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Time.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/SaveQueue.h"
#include "engine/ui/UISystem.h"
#include "render/RenderFrontEnd.h"
#include "render/SdlAudio.h"
#include "render/SdlInput.h"

namespace {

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

// Once the first scene stands, the memory that building it freed (its parsed data files above all) goes
// back to the system: the scene is built on a thread of its own, whose malloc arena would otherwise keep
// every freed piece resident.
void ReleaseStartUpMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

int RunWindowed(const app::WindowedRun& run) {
    const app::Options& o = run.options;
    eng::Engine& engine = run.engine;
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
    std::future<int> building = std::async(std::launch::async, [&] {
        const int rc = run.startGame(shot);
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
    while (!engine.quitRequested() && !run.quitTimeReached() && fe.PumpEvents()) {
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
                         std::chrono::duration<double, std::milli>(Clock::now() - run.runStarted).count());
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
    if (o.frameTimes) run.printFrameTimes();
    int rc = engine.exitCode();
    if (!o.screenshot.empty() && !fe.SaveScreenshot(o.screenshot, &err)) {
        std::fprintf(stderr, "hotel: screenshot not written: %s\n", err.c_str());
        if (rc == 0) rc = 1;
    }
    closeDevices();
    return rc;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int hotel_run_windowed(const app::WindowedRun& run) {
    return RunWindowed(run);
}
