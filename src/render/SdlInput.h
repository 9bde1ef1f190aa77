#pragma once
#include <SDL2/SDL.h>
#include <glm/glm.hpp>

#include "engine/input/KeyCode.h"

namespace eng {

// Maps SDL events onto the engine's input stream: fingers (normalised -> pixels, origin bottom left),
// the mouse as one touch (finger id -1, only while the left button is held), keys, and game controllers
// (left stick -> joystick, right stick -> look). Losing focus releases everything.
class SdlInput {
public:
    // `drawablePixels` is the size of the window's drawable, which may exceed its size in points.
    static void Handle(const SDL_Event& ev, glm::ivec2 drawablePixels);
    static KeyCode FromScancode(SDL_Scancode sc);
    // Closes the controllers opened by Handle (at shutdown).
    static void CloseControllers();
};

}  // namespace eng
