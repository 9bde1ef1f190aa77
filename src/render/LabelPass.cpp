/*
 * Turns world labels into textured glyph quads in two steps per frame. Upload filters the labels,
 * takes each layout from a per-label cache, expands its glyphs into world-space vertices grouped
 * by atlas, then packs the groups into one buffer and records a run for each. Draw replays those
 * runs with one texture bind and one draw call apiece, so it shows whatever the latest Upload
 * left. Init must succeed before either.
 */
#include "render/LabelPass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/gfx/WorldText.h"
#include "render/GpuResources.h"
#include "render/Renderer.h"

namespace eng {

namespace {

constexpr const char* kLabelVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vUV = aUV;
    vColor = aColor;
}
)";

constexpr const char* kLabelFS = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uFont;
layout(location = 0) out vec4 fragColor;
void main() {
    float coverage = texture(uFont, vUV).r;
    if (coverage <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

constexpr uint64_t kIdleFrames = 120;

TextAnchor AnchorFor(WorldTextAlign a) {
    switch (a) {
        case WorldTextAlign::Left:
            return TextAnchor::MiddleLeft;
        case WorldTextAlign::Right:
            return TextAnchor::MiddleRight;
        case WorldTextAlign::Center:
            break;
    }
    return TextAnchor::MiddleCenter;
}

}  // namespace

bool LabelPass::Init(std::string& error) {
    if (!program_.Build(kLabelVS, kLabelFS, error)) return false;
    uViewProj_ = program_.Uniform("uViewProj");
    glUseProgram(program_.id());
    // glUniform1i writes to the program in use, hence the glUseProgram above; unit 0 matches
    // GL_TEXTURE0 in Draw.
    glUniform1i(program_.Uniform("uFont"), 0);
    quads_.Init(
        sizeof(Vertex),
        {{0, 3, offsetof(Vertex, position)}, {1, 2, offsetof(Vertex, uv)}, {2, 4, offsetof(Vertex, color)}});
    return true;
}

// The reference points into cache_ and lasts until that entry is erased, so Upload prunes only
// after its label loop.
const TextLayout& LabelPass::LayoutFor(const WorldText& label) {
    Cached& c = cache_[ObjectKey(label.instanceId())];
    c.lastFrame = frame_;
    const int align = static_cast<int>(label.alignment);
    const bool fresh = c.text == label.text && c.size == label.size && c.alignment == align &&
                       c.bold == label.bold && c.rich == label.richText &&
                       (!c.atlas || c.atlas->version == c.atlasVersion);
    // Non-empty text that produced no glyphs has no atlas, so it is laid out again on every call.
    if (fresh && (c.atlas || c.text.empty())) return c.layout;

    TextLayoutSettings s;
    s.fontSize = std::max(label.size, 1e-4f);
    s.color = Colors::white;  // the label's colour is applied per vertex, so markup colours still tint
    s.alignment = AnchorFor(label.alignment);
    s.wrap = false;
    s.bold = label.bold;
    // Size times pixelsPerUnit always comes to kLargeBake; the clamp above keeps a zero size from
    // dividing by zero.
    s.pixelsPerUnit = Font::kLargeBake / s.fontSize;  // labels are read close up: use the large bake
    c.layout = LayoutText(label.text, s, label.richText);
    c.text = label.text;
    c.size = label.size;
    c.alignment = align;
    c.bold = label.bold;
    c.rich = label.richText;
    c.atlas = c.layout.glyphs.empty() ? nullptr : c.layout.glyphs.front().atlas;
    // Read after LayoutText, so an atlas change made during the layout does not mark this entry
    // stale.
    c.atlasVersion = c.atlas ? c.atlas->version : 0;
    return c.layout;
}

void LabelPass::LabelVertices(const WorldText& label, const TextLayout& layout, const glm::mat4& view,
                              std::unordered_map<const FontAtlas*, std::vector<Vertex>>& out) {
    const glm::mat4& m = label.transform().localToWorld();
    glm::vec3 origin(m[3]);
    glm::vec3 right(m[0]), up(m[1]);
    // The view's axes have unit length, so they are scaled by the transform's column lengths to
    // keep the label's size while its rotation is dropped.
    if (label.billboard) {
        // Rows of the view matrix are the camera's axes in the world.
        right = glm::vec3(view[0][0], view[1][0], view[2][0]) * glm::length(glm::vec3(m[0]));
        up = glm::vec3(view[0][1], view[1][1], view[2][1]) * glm::length(glm::vec3(m[1]));
    }
    for (const LaidGlyph& g : layout.glyphs) {
        if (!g.atlas) continue;
        glm::vec4 color = g.color * label.color;
        auto at = [&](float x, float y) { return origin + right * x + up * y; };
        std::vector<Vertex>& v = out[g.atlas];
        v.push_back({at(g.min.x, g.min.y), g.uvBottomLeft, color});
        v.push_back({at(g.max.x, g.min.y), {g.uvTopRight.x, g.uvBottomLeft.y}, color});
        v.push_back({at(g.max.x, g.max.y), g.uvTopRight, color});
        v.push_back({at(g.min.x, g.max.y), {g.uvBottomLeft.x, g.uvTopRight.y}, color});
    }
}

int LabelPass::Upload(const std::vector<const WorldText*>& labels, const RenderView& view,
                      TextureCache& textures) {
    ++frame_;
    for (auto& [atlas, v] : vertices_) v.clear();
    runs_.clear();
    uploaded_.clear();
    int drawn = 0;
    // The last column of the inverted view matrix is the camera's world position.
    const glm::vec3 eye(glm::inverse(view.view)[3]);
    for (const WorldText* wt : labels) {
        // Labels skipped here or below don't reach LayoutFor, so their cached layouts keep ageing.
        if (wt->text.empty() || wt->color.w <= 0.0f) continue;
        if (wt->hideNearerThan > 0.0f && glm::distance(eye, wt->transform().position()) < wt->hideNearerThan)
            continue;
        const TextLayout& layout = LayoutFor(*wt);
        if (layout.glyphs.empty()) continue;
        LabelVertices(*wt, layout, view.view, vertices_);
        ++drawn;
    }
    // A layout last used in frame 10 survives frame 130 (120 idle) and goes in frame 131.
    for (auto it = cache_.begin(); it != cache_.end();)
        it = frame_ - it->second.lastFrame > kIdleFrames ? cache_.erase(it) : std::next(it);
    for (auto& [atlas, verts] : vertices_) {
        if (verts.empty()) continue;
        // Recorded before the insert, while uploaded_.size() is still this run's start: after a
        // first atlas with 12 vertices, the next run begins at quad 3.
        runs_.push_back({textures.Atlas(*atlas), uploaded_.size() / 4, verts.size() / 4});
        uploaded_.insert(uploaded_.end(), verts.begin(), verts.end());
    }
    if (!uploaded_.empty()) quads_.Upload(uploaded_.data(), uploaded_.size() / 4);
    return drawn;
}

void LabelPass::Draw(const RenderView& view, RenderStats& stats) {
    if (runs_.empty()) return;
    quads_.Bind();
    glUseProgram(program_.id());
    const glm::mat4 viewProj = view.projection * view.view;
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE so that coverage accumulates: 0.5 over 0.5 gives 0.75, where GL_SRC_ALPHA
    // would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const Run& r : runs_) {
        glBindTexture(GL_TEXTURE_2D, r.texture);
        quads_.Draw(r.firstQuad, r.quadCount);
        ++stats.drawCalls;
        stats.triangles += static_cast<long long>(r.quadCount) * 2;
    }
    glDisable(GL_BLEND);
    // The depth mask also governs glClear, so leaving it off would stop later depth clears.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace eng
