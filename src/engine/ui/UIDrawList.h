#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/UICommon.h"

namespace eng {

struct Sprite;
struct FontAtlas;

enum class UITexture : uint8_t {
    White,  // solid colour, no texture
    Font,   // single-channel coverage in `atlas`: alpha *= coverage
    Sprite  // RGBA8 `sprite`, multiplied by colour
};

// One textured rectangle of the UI, in screen pixels with the origin at the bottom left.
//
// Texture coordinates are given per corner: u runs left to right, v counts rows from the first row in
// memory (a sprite's top row, the atlas's row 0), so uploading pixels in memory order and sampling
// (u, v) as given is correct. For a whole sprite: uvBottomLeft = (0, 1), uvTopRight = (1, 0).
//
// The rect is the quad before rotation; when `rotation` is not 0 its corners turn by `rotation` radians
// counter-clockwise about `pivot` (see Corners()).
//
// Radial fill: when radialAmount < 1 only the part of the quad within the pie slice is drawn. The slice
// starts at `radialStart` (radians, counter-clockwise from +x, measured about the rect centre in a
// space where the rect is a square) and spans radialAmount * 2*pi, clockwise or counter-clockwise.
// The renderer does this per fragment (see RadialKeeps()).
struct UIQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvBottomLeft{0.0f, 1.0f};
    glm::vec2 uvTopRight{1.0f, 0.0f};
    UITexture texture = UITexture::White;
    const FontAtlas* atlas = nullptr;  // when texture == Font
    Sprite* sprite = nullptr;          // when texture == Sprite (the renderer may paint its pixels)
    Color color{1.0f};                 // alpha already multiplied by canvas-group alpha
    bool clipped = false;              // when true, draw only inside `clip` (scissor)
    UIRect clip;
    float rotation = 0.0f;
    glm::vec2 pivot{0.0f};
    float radialAmount = 1.0f;
    float radialStart = 0.0f;
    bool radialClockwise = true;

    // The four corners after rotation: bottom-left, bottom-right, top-right, top-left.
    void Corners(glm::vec2 out[4]) const;
    // Whether the point at (sx, sy) in -1..1 square coordinates of the rect (before rotation) is drawn
    // by the radial fill.
    bool RadialKeeps(glm::vec2 squarePos) const;
};

// A world-space canvas's share of worldQuads: its quads are in canvas units, placed by toWorld.
struct UIWorldCanvas {
    glm::mat4 toWorld{1.0f};
    size_t firstQuad = 0;
    size_t quadCount = 0;
};

// Everything the UI draws this frame, back to front. Pointers stay valid until the next build.
// `quads` go over the frame in screen pixels; `worldQuads` belong to world canvases (farthest first),
// drawn with the scene's depth. Clip rects do not apply to world quads.
struct UIDrawList {
    std::vector<UIQuad> quads;
    std::vector<UIQuad> worldQuads;
    std::vector<UIWorldCanvas> worldCanvases;
    glm::ivec2 screenSize{0};
    void clear() {
        quads.clear();
        worldQuads.clear();
        worldCanvases.clear();
    }
};

}  // namespace eng
