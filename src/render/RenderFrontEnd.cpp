#include "render/RenderFrontEnd.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"
#include "render/DevOverlay.h"
#include "render/Renderer.h"
#include "render/SdlInput.h"
#include "render/Window.h"

namespace eng {

namespace {

UISystem* RunningUI() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->TryGetSystem<UISystem>() : nullptr;
}

// Editing keys for a focused text field.
bool ToUIKey(SDL_Keycode k, UIKey& out) {
    switch (k) {
        case SDLK_BACKSPACE:
            out = UIKey::Backspace;
            return true;
        case SDLK_DELETE:
            out = UIKey::Delete;
            return true;
        case SDLK_LEFT:
            out = UIKey::Left;
            return true;
        case SDLK_RIGHT:
            out = UIKey::Right;
            return true;
        case SDLK_HOME:
            out = UIKey::Home;
            return true;
        case SDLK_END:
            out = UIKey::End;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = UIKey::Enter;
            return true;
        case SDLK_ESCAPE:
            out = UIKey::Escape;
            return true;
        default:
            return false;
    }
}

// Text goes to the UI's focused field; the UI asks for the on-screen keyboard (phones) through this.
void RouteTextInput(const SDL_Event& ev) {
    UISystem* ui = RunningUI();
    if (!ui) return;
    if (!ui->onTextInputRequest)
        ui->onTextInputRequest = [](bool on) { on ? SDL_StartTextInput() : SDL_StopTextInput(); };
    if (ev.type == SDL_TEXTINPUT) ui->OnTextInput(ev.text.text);
    UIKey key;
    if (ev.type == SDL_KEYDOWN && ui->focusedField() && ToUIKey(ev.key.keysym.sym, key)) ui->OnKey(key);
}

// Mesa's software rasterisers: their worker threads start on what has been flushed, so a large opaque
// pass goes out in parts (measured best at two or three parts for 17,000 triangles).
constexpr int kSoftwareFlushTriangles = 8000;
bool IsSoftwareRenderer(const std::string& glRenderer) {
    return glRenderer.find("llvmpipe") != std::string::npos ||
           glRenderer.find("softpipe") != std::string::npos;
}

double NowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

RenderFrontEnd::RenderFrontEnd() = default;
RenderFrontEnd::~RenderFrontEnd() {
    Shutdown();
}

bool RenderFrontEnd::Init(int width, int height, std::string& error) {
    FrontEndOptions o;
    o.width = width;
    o.height = height;
    return Init(o, error);
}

void RenderFrontEnd::PrepareEnvironment() {
    Window::PrepareEnvironment();
}

bool RenderFrontEnd::Init(const FrontEndOptions& options, std::string& error) {
    Shutdown();
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // A focus change must not minimise a full-screen window or stop the game.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    window_ = std::make_unique<Window>();
    if (!window_->Open(options, error)) {
        window_.reset();
        return false;
    }
    SetProgramStore(options.programs, window_->glRenderer() + " / " + window_->glVersion());
    auto renderer = std::make_unique<Renderer>();
    if (!renderer->Init(error)) {
        error = "the renderer cannot start: " + error;
        renderer.reset();
        window_.reset();
        return false;
    }
    // Straight into the window when it can take depth and stencil: no copy of every frame.
    renderer->SetDrawToWindow(window_->hasDepthStencil());
    if (IsSoftwareRenderer(window_->glRenderer())) renderer->SetFlushEvery(kSoftwareFlushTriangles);
    renderer_ = std::move(renderer);
    overlayList_ = std::make_unique<UIDrawList>();
    quit_ = false;
    if (options.setsScreenSize) Camera::SetScreenSize(window_->drawableSize());
    return true;
}

void RenderFrontEnd::Shutdown() {
    renderer_.reset();  // GL objects go while the context is still current
    overlayList_.reset();
    if (window_) {
        SdlInput::CloseControllers();
        window_->Close();
    }
    window_.reset();
    lastDrawSeconds_ = fpsWindowStart_ = -1.0;
    fpsFrames_ = 0;
    framesDrawn_ = 0;
    framesShown_ = 0;
    swapPending_ = false;
    preparedCamera_ = nullptr;
    preparedUI_ = nullptr;
}

glm::ivec2 RenderFrontEnd::drawableSize() const {
    return window_ ? window_->drawableSize() : glm::ivec2(0);
}

bool RenderFrontEnd::PumpEvents() {
    if (!window_) return false;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                // Losing focus changes nothing: the game runs on and keeps its state.
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    ev.window.event == SDL_WINDOWEVENT_RESIZED)
                    Camera::SetScreenSize(window_->drawableSize());
                if (ev.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                break;
            case SDL_KEYDOWN:
                if (ev.key.keysym.sym == SDLK_F3 && !ev.key.repeat) overlay_ = !overlay_;
                break;
            default:
                break;
        }
        RouteTextInput(ev);
        // Letters typed into a focused text field (the hotel's name) must not walk the player; releases
        // still pass, so a key held before the field took focus lets go.
        const UISystem* ui = RunningUI();
        if (ev.type == SDL_KEYDOWN && ui && ui->focusedField()) continue;
        SdlInput::Handle(ev, window_->drawableSize());
        if (onEvent) onEvent(ev);
    }
    return !quit_;
}

const UIDrawList* RenderFrontEnd::EngineUI() {
    UISystem* ui = RunningUI();
    return ui ? &ui->BuildDrawList() : nullptr;
}

void RenderFrontEnd::Draw() {
    if (!renderer_) return;
    // This frame's CPU work happens while the driver may still be drawing the frame before, which is
    // shown only then: the swap waits for that frame to be finished.
    PrepareFrame();
    if (swapPending_) {
        window_->Swap();
        ++framesShown_;
    }
    SubmitFrame();
    renderer_->Present(window_->drawableSize());
    swapPending_ = true;
    ++framesDrawn_;
    UpdateStats();
}

void RenderFrontEnd::PrepareFrame() {
    Engine* engine = Engine::TryGet();
    preparedCamera_ = engine ? Camera::main() : nullptr;
    if (preparedCamera_) renderer_->PrepareScene(engine->scene(), RenderView::FromCamera(*preparedCamera_));
    preparedUI_ = uiSource ? uiSource() : EngineUI();
}

void RenderFrontEnd::SubmitFrame() {
    const glm::ivec2 size = window_->drawableSize();
    Engine* engine = Engine::TryGet();
    renderer_->BeginFrame(size, preparedCamera_ ? preparedCamera_->backgroundColor : glm::vec4(0, 0, 0, 1));
    if (preparedUI_) renderer_->UploadUI(*preparedUI_);
    if (preparedCamera_ && engine)
        renderer_->DrawScene(engine->scene(), RenderView::FromCamera(*preparedCamera_));
    if (preparedUI_) renderer_->DrawUI(*preparedUI_);
    if (overlay_) {
        overlayList_->clear();
        overlayList_->screenSize = size;
        BuildOverlay(stats_, size, *overlayList_);
        renderer_->DrawUI(*overlayList_);
    }
}

void RenderFrontEnd::RenderFrame() {
    PrepareFrame();
    SubmitFrame();
}

FrameImage RenderFrontEnd::CaptureFrame() {
    if (!renderer_ || framesDrawn_ == 0) return {};
    if (!renderer_->drawsToWindow()) return renderer_->ReadFrame();
    // The window's buffer is gone with the swap: draw the same state once more, offscreen.
    const RenderStats shown = renderer_->stats();
    renderer_->SetDrawToWindow(false);
    RenderFrame();
    FrameImage img = renderer_->ReadFrame();
    renderer_->SetDrawToWindow(true);
    renderer_->RestoreStats(shown);
    return img;
}

void RenderFrontEnd::UpdateStats() {
    const double now = NowSeconds();
    if (lastDrawSeconds_ >= 0.0) stats_.frameMs = static_cast<float>((now - lastDrawSeconds_) * 1000.0);
    lastDrawSeconds_ = now;
    if (fpsWindowStart_ < 0.0) fpsWindowStart_ = now;
    ++fpsFrames_;
    if (now - fpsWindowStart_ >= 0.5) {
        stats_.fps = static_cast<float>(fpsFrames_ / (now - fpsWindowStart_));
        fpsWindowStart_ = now;
        fpsFrames_ = 0;
    }
    stats_.drawCalls = renderer_->stats().drawCalls;
    stats_.triangles = renderer_->stats().triangles;
}

bool RenderFrontEnd::SaveScreenshot(const std::string& path, std::string* error) {
    if (!renderer_) {
        if (error) *error = "no window is open, so there is no screenshot to write";
        return false;
    }
    return WritePng(path, CaptureFrame(), error);
}

}  // namespace eng
