#pragma once
#include <string>

#include <glm/glm.hpp>

#include "render/RenderFrontEnd.h"

namespace eng {

struct UIDrawList;

// The F3 developer overlay's text, one line per figure.
std::string OverlayText(const FrameStats& stats);

// Appends the overlay (a dark panel with the figures) to `out`, anchored at the top-left of a screen of
// `screen` pixels. Draws nothing when no font is available.
void BuildOverlay(const FrameStats& stats, glm::ivec2 screen, UIDrawList& out);

}  // namespace eng
