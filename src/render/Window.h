#pragma once
#include <string>

#include <glm/glm.hpp>

#include "render/RenderFrontEnd.h"

struct SDL_Window;

namespace eng {

// One SDL window with an OpenGL 3.3 core context made current on the calling thread.
class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Initialises SDL video, events and game controllers, then opens the window. On failure `error` is
    // one line (no program-name prefix) saying what is missing and what to do.
    bool Open(const FrontEndOptions& options, std::string& error);
    void Close();
    // The environment the display driver reads when the window opens (see RenderFrontEnd).
    static void PrepareEnvironment();

    bool isOpen() const { return window_ != nullptr; }
    glm::ivec2 drawableSize() const;  // pixels; larger than the window size on high-DPI screens
    glm::ivec2 windowSize() const;    // screen coordinates
    void Swap();

    SDL_Window* sdl() const { return window_; }
    const std::string& glVersion() const { return glVersion_; }
    const std::string& glRenderer() const { return glRenderer_; }
    int swapInterval() const { return swapInterval_; }
    // Whether the window's own buffer has depth (24 bits) and stencil (8 bits) to draw into.
    bool hasDepthStencil() const { return hasDepthStencil_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool sdlStarted_ = false;
    std::string glVersion_;
    std::string glRenderer_;
    int swapInterval_ = 0;
    bool hasDepthStencil_ = false;
};

// The error lines, kept apart so their wording is tested without a display.
std::string NoDisplayMessage(const std::string& sdlReason);
// Empty when major.minor is at least 3.3.
std::string GLVersionProblem(int major, int minor, const std::string& versionString,
                             const std::string& renderer);

}  // namespace eng
