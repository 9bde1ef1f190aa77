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
struct Sprite;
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
    // Returns the number of quads drawn. World canvases are drawn, depth-tested against what the frame
    // holds, only when `viewProj` (the scene's view-projection) is given.
    int Draw(const UIDrawList& list, glm::ivec2 frameSize, TextureCache& textures, RenderStats& stats,
             const glm::mat4* viewProj = nullptr);
    // Draw in two steps: Upload builds and uploads the vertices (returns the quad count), DrawUploaded
    // draws them. A threaded driver takes a large upload without making the caller wait only while it
    // has little else queued, so the front end uploads the UI before the scene and draws it after.
    int Upload(const UIDrawList& list, glm::ivec2 frameSize, TextureCache& textures);
    void DrawUploaded(TextureCache& textures, RenderStats& stats, const glm::mat4* viewProj = nullptr);

    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 square;  // -1..1 over the unrotated rect, for radial fills
        glm::vec4 radial;  // amount, start, clockwise (0/1), texture kind
    };
    // The four vertices of a quad (bottom-left, bottom-right, top-right, top-left).
    static void QuadVertices(const UIQuad& q, Vertex out[4]);
    // The same, with the corners' radial-fill square coordinates given (a piece of a larger quad).
    static void QuadVertices(const UIQuad& q, glm::vec2 squareMin, glm::vec2 squareMax, Vertex out[4]);

private:
    struct Batch {
        GLuint atlas;
        GLuint sprite;
        bool clipped;
        glm::ivec4 scissor;
        size_t firstQuad;
        size_t quadCount;
        int world;  // index into worldMatrices_, -1 for screen quads
    };
    // Appends a quad, in a new batch unless it fits the last one from `firstBatch` on.
    void AddQuad(const UIQuad& q, glm::vec2 scale, TextureCache& textures, int world, size_t firstBatch);
    // Appends a sliced sprite's quad as up to nine pieces that sample its stored pixels.
    void SlicedVertices(const UIQuad& q, const Sprite& s);

    GlProgram program_;  // screen quads and world canvases (uWorld)
    GLint uScreen_ = -1;
    GLint uCanvasToClip_ = -1;
    GLint uWorld_ = -1;
    std::vector<glm::mat4> worldMatrices_;
    size_t worldBatches_ = 0;  // batches_ before this index are world canvases
    QuadStream quads_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    glm::vec2 screen_{0.0f};
    glm::ivec2 frameSize_{0};
};

}  // namespace eng
