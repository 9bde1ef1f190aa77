#include "render/Window.h"

#include <algorithm>
#include <cstdlib>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

namespace eng {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

std::string GLString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "unknown";
}

// With `depthStencil` the window's own buffer gets depth and stencil, so frames can be drawn straight
// into it; without, frames are drawn offscreen and copied in.
void RequestContext(bool core, bool depthStencil) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthStencil ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depthStencil ? 8 : 0);
    if (core) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
}

}  // namespace

std::string NoDisplayMessage(const std::string& sdlReason) {
    return "no display found (SDL: " + (sdlReason.empty() ? std::string("unknown reason") : sdlReason) +
           "). Run with --headless, or under a virtual display such as xvfb-run.";
}

std::string GLVersionProblem(int major, int minor, const std::string& versionString,
                             const std::string& renderer) {
    if (major > 3 || (major == 3 && minor >= 3)) return {};
    return "OpenGL 3.3 or newer is needed, but this system offers OpenGL " + std::to_string(major) + "." +
           std::to_string(minor) + " (" + versionString + ", " + renderer +
           "). Update the graphics driver, or run with --headless.";
}

void Window::PrepareEnvironment() {
    // Mesa drivers can run the GL front end (for a software rasteriser: vertex work and triangle
    // set-up, the larger part of a frame) on a thread of their own, so the game's work overlaps with
    // it. Read when the display is opened; a value already in the environment wins (and is left as
    // it is, so threads reading the environment meanwhile are safe).
    setenv("mesa_glthread", "true", 0);
}

Window::~Window() {
    Close();
}

bool Window::Open(const FrontEndOptions& o, std::string& error) {
    Close();
    PrepareEnvironment();
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(kSubsystems);
        error = NoDisplayMessage(reason);
        return false;
    }
    sdlStarted_ = true;
    // With no display server SDL falls back to drivers that show nothing; a window nobody can see is
    // "no display" too, unless someone asked for such a driver by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = NoDisplayMessage("only the '" + name + "' video driver is available");
        Close();
        return false;
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    bool depthStencil = true;
    RequestContext(true, depthStencil);
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, o.width), std::max(1, o.height), flags);
    if (!window_) {
        // No visual with depth and stencil: the plain one will do, drawing offscreen.
        depthStencil = false;
        RequestContext(true, depthStencil);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, o.width), std::max(1, o.height), flags);
    }
    if (!window_) {
        error = "cannot open a window (SDL: " + std::string(SDL_GetError()) +
                "). Run with --headless, or under a virtual display such as xvfb-run.";
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // Ask for whatever the driver offers, only to name its version in the message.
        std::string coreReason = SDL_GetError();
        RequestContext(false, depthStencil);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error = "cannot create an OpenGL context (SDL: " + coreReason + ")";
            Close();
            return false;
        }
    }
    int depthBits = 0, stencilBits = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencilBits);
    hasDepthStencil_ = depthStencil && depthBits >= 24 && stencilBits >= 8;
    glVersion_ = GLString(GL_VERSION);
    glRenderer_ = GLString(GL_RENDERER);
    int v = epoxy_gl_version();
    std::string problem = GLVersionProblem(v / 10, v % 10, glVersion_, glRenderer_);
    if (epoxy_is_desktop_gl() && !problem.empty()) {
        error = problem;
        Close();
        return false;
    }

    // Adaptive vsync first, then plain vsync; some drivers offer neither.
    if (!o.vsync) {
        SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(-1) == 0) {
        swapInterval_ = -1;
    } else if (SDL_GL_SetSwapInterval(1) == 0) {
        swapInterval_ = 1;
    } else {
        spdlog::warn("vsync is not available here ({}); frames are not paced by the display", SDL_GetError());
    }
    glm::ivec2 d = drawableSize();
    spdlog::info("window {}x{} (drawable {}x{}) on {}, OpenGL {} on {}, drawing {}", o.width, o.height, d.x,
                 d.y, name, glVersion_, glRenderer_,
                 hasDepthStencil_ ? "into the window" : "offscreen, then copying");
    return true;
}

void Window::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_QuitSubSystem(kSubsystems);
    sdlStarted_ = false;
}

glm::ivec2 Window::drawableSize() const {
    if (!window_) return {0, 0};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::windowSize() const {
    if (!window_) return {0, 0};
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace eng
