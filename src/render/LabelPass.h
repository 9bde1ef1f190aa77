#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/ui/Font.h"
#include "render/GlProgram.h"
#include "render/GpuResources.h"

namespace eng {

class WorldText;
struct RenderView;
struct RenderStats;
class TextureCache;

// Draws WorldText labels as glyph quads in the world, depth-tested without depth writes, with the UI's
// fonts and layout. Layouts are kept per label and redone only when the text, its style or the glyph
// atlas changes.
class LabelPass {
public:
    LabelPass() = default;
    LabelPass(const LabelPass&) = delete;
    LabelPass& operator=(const LabelPass&) = delete;

    bool Init(std::string& error);
    // Lays out this frame's labels and uploads their glyph quads; returns the number of labels to draw.
    // Done before the scene's long draws, so a threaded driver takes the upload without a wait.
    // Glyph atlases are uploaded here too.
    int Upload(const std::vector<const WorldText*>& labels, const RenderView& view, TextureCache& textures);
    // Draws what Upload sent, seen through `view`.
    void Draw(const RenderView& view, RenderStats& stats);

    struct Vertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
    };
    // World-space glyph quads of one label (4 vertices per glyph) for the given view.
    static void LabelVertices(const WorldText& label, const TextLayout& layout, const glm::mat4& view,
                              std::unordered_map<const FontAtlas*, std::vector<Vertex>>& out);

private:
    struct Cached {
        std::string text;
        float size = 0;
        int alignment = 0;
        bool bold = false;
        bool rich = false;
        const FontAtlas* atlas = nullptr;
        uint64_t atlasVersion = 0;
        uint64_t lastFrame = 0;
        TextLayout layout;
    };
    const TextLayout& LayoutFor(const WorldText& label);

    GlProgram program_;
    GLint uViewProj_ = -1;
    QuadStream quads_;
    uint64_t frame_ = 0;
    std::unordered_map<uint64_t, Cached> cache_;
    std::unordered_map<const FontAtlas*, std::vector<Vertex>> vertices_;  // per atlas, reused
    struct Run {
        GLuint texture;
        size_t firstQuad, quadCount;
    };
    std::vector<Vertex> uploaded_;  // all atlases' quads, one run each
    std::vector<Run> runs_;
};

}  // namespace eng
