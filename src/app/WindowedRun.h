#pragma once
// The window front end lives in a module of its own (hotel_window.so, beside the program), loaded only
// when a window is asked for: SDL, the GL loader and the sound mixer bring about 70 shared libraries,
// whose loading was a fifth of a headless start. The module finds the engine's and the game's symbols
// in the program, which exports them.
#include <chrono>
#include <functional>

#include "app/Options.h"
#include "engine/input/Script.h"

namespace eng {
class Engine;
}

namespace app {

struct WindowedRun {
    const Options& options;
    eng::Engine& engine;
    // Loads the first scene and installs the script; an exit code, or -1 to go on.
    std::function<int(eng::ScriptRunner::TakeScreenshot)> startGame;
    std::function<bool()> quitTimeReached;
    std::function<void()> printFrameTimes;  // --frame-times: where the frames' time went
    std::chrono::steady_clock::time_point runStarted;  // start-up figures are measured from here
};

// The module's entry point, found by name.
using RunWindowedFn = int (*)(const WindowedRun&);
inline constexpr const char* kRunWindowedSymbol = "hotel_run_windowed";
inline constexpr const char* kWindowModuleFile = "hotel_window.so";

}  // namespace app
