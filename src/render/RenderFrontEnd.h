#pragma once
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "render/GlProgram.h"
#include "render/Screenshot.h"

union SDL_Event;

namespace eng {

class Camera;
class Renderer;
class Window;
struct UIDrawList;

struct FrontEndOptions {
    int width = 1280;  // window size in screen coordinates; the drawable may be larger on high-DPI screens
    int height = 720;
    std::string title = "Hotel";
    bool hidden = false;  // tests and benchmarks draw without showing the window
    bool vsync = true;
    // False: Init leaves Camera::SetScreenSize to the caller (the game builds its scene beside Init and
    // passes drawableSize() on once both are done).
    bool setsScreenSize = true;
    // Where the driver's binaries of the renderer's programs are kept between runs (see ProgramStore).
    ProgramStore programs;
};

// Frame statistics of the last drawn frame (shown by the F3 overlay).
struct FrameStats {
    float fps = 0.0f;         // smoothed over the last half second
    float frameMs = 0.0f;     // wall time between the last two Draw() calls
    int drawCalls = 0;        // GL draw calls of the last frame (scene, labels, UI, overlay)
    long long triangles = 0;  // triangles submitted in the last frame
};

// The windowed front end: one SDL window with an OpenGL 3.3 core context, the scene renderer, the UI
// pass and the developer overlay. The app's frame loop is:
//
//     eng::RenderFrontEnd fe;
//     std::string err;
//     if (!fe.Init(opts.width, opts.height, err)) { fprintf(stderr, "hotel: %s\n", err.c_str()); return 1; }
//     while (fe.PumpEvents() && !engine.quitRequested()) { engine.Step(dt); fe.Draw(); }
//     if (!opts.screenshot.empty()) fe.SaveScreenshot(opts.screenshot, &err);
//     fe.Shutdown();
//
// Frames are drawn straight into the window when its buffer has depth and stencil, else offscreen and
// copied in. Screenshots always come from an offscreen drawing of the current state, so they show the
// last frame also after the buffer swap and when the window is hidden or covered.
class RenderFrontEnd {
public:
    RenderFrontEnd();
    ~RenderFrontEnd();  // calls Shutdown()
    RenderFrontEnd(const RenderFrontEnd&) = delete;
    RenderFrontEnd& operator=(const RenderFrontEnd&) = delete;

    // Opens the window and the GL context. On failure returns false and sets `error` to one line without
    // the program-name prefix, for example
    //   "no display found (SDL: <reason>). Run with --headless, or under a virtual display such as xvfb-run."
    //   "OpenGL 3.3 or newer is needed, but this system offers OpenGL 2.1 (<renderer>)."
    // Sets Camera::SetScreenSize to the drawable size.
    bool Init(int width, int height, std::string& error);
    bool Init(const FrontEndOptions& options, std::string& error);
    // Sets what the display driver reads from the environment when the window opens. Init does it too;
    // call it first when other threads run during Init (they may read the environment meanwhile).
    static void PrepareEnvironment();

    // Handles all pending window events: resizes (new drawable size goes to Camera::SetScreenSize), F3
    // (overlay on/off), focus changes (the game keeps running and keeps its state), text input and
    // editing keys (to the UI's focused field). Every event is also passed to SdlInput and then to
    // `onEvent`. Returns false once the window was closed or quit was asked, and from then on.
    bool PumpEvents();

    // Draws the scene of the running Engine from Camera::main() (sky colour only when there is no
    // camera), the world labels, the UI draw list, and the overlay when on. The frame is shown by the
    // next Draw(): that one first does its own CPU work (what is seen, in which order, the UI list), then
    // swaps, so the driver finishes one frame while the game steps and the next is prepared.
    void Draw();

    // Writes the last drawn frame as a PNG to exactly `path` (no shell, no path rewriting; the file is
    // written to a temporary name beside it and renamed, so a failed write leaves no half file). Returns
    // false and sets `error` when nothing was drawn yet or the file cannot be written.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);
    // The picture SaveScreenshot writes; empty before the first Draw().
    FrameImage CaptureFrame();

    // Frees GL objects, closes the window and the SDL video subsystem. Safe to call twice.
    void Shutdown();

    bool initialized() const { return renderer_ != nullptr; }
    glm::ivec2 drawableSize() const;

    bool overlayVisible() const { return overlay_; }
    void SetOverlayVisible(bool on) { overlay_ = on; }
    const FrameStats& stats() const { return stats_; }
    // Frames that reached the screen (a frame is shown by the swap of the Draw() after it).
    long long framesShown() const { return framesShown_; }

    // Where the UI comes from each frame. By default the front end asks the UI system of the running
    // Engine; tests can put their own list here. Returning nullptr draws no UI.
    std::function<const UIDrawList*()> uiSource;
    // Called for every SDL event after the front end and the input layer have seen it.
    std::function<void(const SDL_Event&)> onEvent;

    Renderer& renderer() { return *renderer_; }
    Window& window() { return *window_; }

private:
    void PrepareFrame();
    void SubmitFrame();
    void RenderFrame();
    void UpdateStats();
    const UIDrawList* EngineUI();

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<UIDrawList> overlayList_;
    bool overlay_ = false;
    bool quit_ = false;
    FrameStats stats_;
    double lastDrawSeconds_ = -1.0;
    double fpsWindowStart_ = -1.0;
    int fpsFrames_ = 0;
    long long framesDrawn_ = 0;
    long long framesShown_ = 0;
    bool swapPending_ = false;  // the last frame drawn waits for the next Draw() to be shown
    const Camera* preparedCamera_ = nullptr;
    const UIDrawList* preparedUI_ = nullptr;
};

}  // namespace eng
