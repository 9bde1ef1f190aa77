#pragma once
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "render/GlProgram.h"
#include "render/GpuResources.h"

namespace eng {

struct UIDrawList;
struct UIQuad;
struct RenderStats;
class TextureCache;

// Draws a UI draw list in screen pixels (bottom-left origin) over the frame, in list order. Neighbouring
// quads share a draw call unless the font atlas, the sprite or the clip rect changes: plain colour,
// font coverage and sprite quads all go through one shader, told apart per vertex. Radial fills are
// cut per fragment with the same rule as UIQuad::RadialKeeps.
class UIPass {
public:
    UIPass() = default;
    UIPass(const UIPass&) = delete;
    UIPass& operator=(const UIPass&) = delete;

    bool Init(std::string& error);
    // Returns the number of quads drawn.
    int Draw(const UIDrawList& list, glm::ivec2 frameSize, TextureCache& textures, RenderStats& stats);
    // Draw in two steps: Upload builds and uploads the vertices (returns the quad count), DrawUploaded
    // draws them. A threaded driver takes a large upload without making the caller wait only while it
    // has little else queued, so the front end uploads the UI before the scene and draws it after.
    int Upload(const UIDrawList& list, glm::ivec2 frameSize, TextureCache& textures);
    void DrawUploaded(TextureCache& textures, RenderStats& stats);

    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 square;  // -1..1 over the unrotated rect, for radial fills
        glm::vec4 radial;  // amount, start, clockwise (0/1), texture kind
    };
    // The four vertices of a quad (bottom-left, bottom-right, top-right, top-left).
    static void QuadVertices(const UIQuad& q, Vertex out[4]);

private:
    struct Batch {
        GLuint atlas;
        GLuint sprite;
        bool clipped;
        glm::ivec4 scissor;
        size_t firstQuad;
        size_t quadCount;
    };
    GlProgram program_;
    GLint uScreen_ = -1;
    QuadStream quads_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    glm::vec2 screen_{0.0f};
    glm::ivec2 frameSize_{0};
};

}  // namespace eng
