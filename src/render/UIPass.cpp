/*
 * Draws a UI list in two steps: Upload turns quads into vertices and batches, and DrawUploaded
 * issues the draw calls from what Upload stored, so Upload must come first. World canvas batches
 * fill the front of batches_ and screen batches follow, with worldBatches_ as the border. AddQuad
 * puts each quad in the newest batch when state and textures allow, which keeps the list's order.
 * Sprites with fixed borders are split into several quads on the way, so the quad counts can
 * exceed the list's.
 */
#include "render/UIPass.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIDrawList.h"
#include "render/GpuResources.h"
#include "render/Renderer.h"

namespace eng {

namespace {

// Screen quads come in pixels; world canvases' quads in canvas units, placed by a per-canvas matrix.
// One program does both (each program costs the driver about a megabyte and its own compiled variants).
constexpr const char* kUIVS = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aSquare;
layout(location = 4) in vec4 aRadial;
uniform vec2 uScreen;
uniform mat4 uCanvasToClip;
uniform bool uWorld;
out vec2 vUV;
out vec4 vColor;
out vec2 vSquare;
flat out vec4 vRadial;
void main() {
    if (uWorld)
        gl_Position = uCanvasToClip * vec4(aPos, 0.0, 1.0);
    else
        gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
    vUV = aUV;
    vColor = aColor;
    vSquare = aSquare;
    vRadial = aRadial;
}
)";

// vRadial holds the filled share, start angle, clockwise flag and texture kind. A share of 1 or
// more skips the angle test, and 0 or less draws nothing. With share 0.25, start at a quarter turn
// and clockwise set, angle 0 is a quarter turn on and is kept, while angle pi wraps to three
// quarters and is discarded. A font texture supplies only coverage from its red channel; a sprite
// multiplies the whole colour.
constexpr const char* kUIFS = R"(
in vec2 vUV;
in vec4 vColor;
in vec2 vSquare;
flat in vec4 vRadial;
uniform sampler2D uFont;
uniform sampler2D uSprite;
layout(location = 0) out vec4 fragColor;
const float kTwoPi = 6.28318530718;
void main() {
    float amount = vRadial.x;
    if (amount < 1.0) {
        if (amount <= 0.0) discard;
        float angle = atan(vSquare.y, vSquare.x);
        float delta = vRadial.z > 0.5 ? vRadial.y - angle : angle - vRadial.y;
        if (mod(delta, kTwoPi) > amount * kTwoPi) discard;
    }
    vec4 c = vColor;
    if (vRadial.w > 1.5) {
        c *= texture(uSprite, vUV);
    } else if (vRadial.w > 0.5) {
        c.a *= texture(uFont, vUV).r;
    }
    fragColor = c;
}
)";

// One run of a sliced sprite's quad along an axis: from fraction f0 to f1 of the quad, showing stored
// texture coordinates s0 to s1.
struct SlicePiece {
    // The fractions follow the quad's own direction, so they rise from 0 to 1 even when the
    // texture range runs backwards.
    float f0, f1, s0, s1;
};

// Splits the quad's texture range [c0, c1] (0..1 of the whole picture, `full` pixels along this axis)
// where a sprite keeping `slice` pixels at each side changes how it maps: within a border the stored
// pixels are the picture's own, between them every sample reads the middle pixel's centre, exactly what
// sampling the whole picture there gives, since all its middle pixels are alike.
int SlicePieces(float c0, float c1, int full, int slice, SlicePiece out[3]) {
    // The stored picture has both borders and one middle pixel. With full 100 and slice 10 that is
    // 21 pixels: positions 0 to 10.5 map to 0..0.5, 10.5 to 89.5 stay at 0.5, and 89.5 to 100 map
    // to 0.5..1.
    const float stored = float(2 * slice + 1);
    const float t0 = c0 * float(full), t1 = c1 * float(full);
    auto storedAt = [&](float t) {
        if (t <= slice + 0.5f) return t / stored;
        if (t >= full - slice - 0.5f) return (t - float(full) + stored) / stored;
        return (slice + 0.5f) / stored;
    };
    // A range without length would divide by zero below, so it becomes one piece showing a single
    // coordinate.
    if (t0 == t1) {
        out[0] = {0.0f, 1.0f, storedAt(t0), storedAt(t0)};
        return 1;
    }
    const float lo = std::min(t0, t1), hi = std::max(t0, t1);
    float cuts[4] = {lo, 0, 0, 0};
    int n = 1;
    // A cut counts only strictly inside what remains, so no piece is empty and there are at most
    // three. When full is 2 * slice + 1 both cuts coincide and only one is kept.
    for (float b : {slice + 0.5f, full - slice - 0.5f})
        if (b > cuts[n - 1] && b < hi) cuts[n++] = b;
    cuts[n] = hi;
    for (int i = 0; i < n; ++i) {
        // Pieces go in the quad's own direction, so a mirrored quad stays mirrored.
        const float a = t0 < t1 ? cuts[i] : cuts[n - i], b = t0 < t1 ? cuts[i + 1] : cuts[n - 1 - i];
        const float mid = 0.5f * (a + b);
        // The piece's midpoint decides, so both ends of a middle piece get the same coordinate and
        // nothing is interpolated across it.
        const float sa = mid > slice + 0.5f && mid < full - slice - 0.5f ? storedAt(mid) : storedAt(a);
        const float sb = mid > slice + 0.5f && mid < full - slice - 0.5f ? storedAt(mid) : storedAt(b);
        out[i] = {(a - t0) / (t1 - t0), (b - t0) / (t1 - t0), sa, sb};
    }
    return n;
}

glm::ivec4 ScissorFor(const UIRect& clip, glm::vec2 scale) {
    // Rounds outwards, so partly covered pixels stay visible: 10.2 to 20.1 at scale 1 gives start
    // 10 and width 11. An inverted clip comes out with size 0, which AddQuad drops.
    int x0 = static_cast<int>(std::floor(clip.min.x * scale.x));
    int y0 = static_cast<int>(std::floor(clip.min.y * scale.y));
    int x1 = static_cast<int>(std::ceil(clip.max.x * scale.x));
    int y1 = static_cast<int>(std::ceil(clip.max.y * scale.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

bool UIPass::Init(std::string& error) {
    if (!program_.Build(kUIVS, kUIFS, error)) return false;
    uScreen_ = program_.Uniform("uScreen");
    uCanvasToClip_ = program_.Uniform("uCanvasToClip");
    uWorld_ = program_.Uniform("uWorld");
    glUseProgram(program_.id());
    // Sampler units are stored in the program, so setting them once is enough, but the program
    // must be in use. DrawUploaded binds fonts to unit 0 and sprites to unit 1 to match.
    glUniform1i(program_.Uniform("uFont"), 0);
    glUniform1i(program_.Uniform("uSprite"), 1);
    // The attribute numbers and component counts must match the layout locations in the vertex
    // shader.
    quads_.Init(sizeof(Vertex), {{0, 2, offsetof(Vertex, position)},
                                 {1, 2, offsetof(Vertex, uv)},
                                 {2, 4, offsetof(Vertex, color)},
                                 {3, 2, offsetof(Vertex, square)},
                                 {4, 4, offsetof(Vertex, radial)}});
    return true;
}

void UIPass::QuadVertices(const UIQuad& q, Vertex out[4]) {
    QuadVertices(q, {-1, -1}, {1, 1}, out);
}

// Corners, texture coordinates and square positions are matched by index, starting at the bottom
// left, then bottom right, top right and top left. The square range tells the radial fill which
// part of the whole this quad covers.
void UIPass::QuadVertices(const UIQuad& q, glm::vec2 squareMin, glm::vec2 squareMax, Vertex out[4]) {
    glm::vec2 corners[4];
    q.Corners(corners);
    const glm::vec2 uv[4] = {
        q.uvBottomLeft, {q.uvTopRight.x, q.uvBottomLeft.y}, q.uvTopRight, {q.uvBottomLeft.x, q.uvTopRight.y}};
    const glm::vec2 square[4] = {squareMin, {squareMax.x, squareMin.y}, squareMax, {squareMin.x, squareMax.y}};
    // The texture kind travels as a float that the shader compares with 0.5 and 1.5, so the
    // UITexture numbers must agree with those limits.
    const glm::vec4 radial(q.radialAmount, q.radialStart, q.radialClockwise ? 1.0f : 0.0f,
                           static_cast<float>(static_cast<int>(q.texture)));
    for (int i = 0; i < 4; ++i) out[i] = {corners[i], uv[i], q.color, square[i], radial};
}

// Crosses the column pieces with the row pieces, giving at most 3 x 3 quads, or 36 vertices.
void UIPass::SlicedVertices(const UIQuad& q, const Sprite& s) {
    SlicePiece xs[3], ys[3];
    const int nx = SlicePieces(q.uvBottomLeft.x, q.uvTopRight.x, s.width, s.sliceX, xs);
    const int ny = SlicePieces(q.uvBottomLeft.y, q.uvTopRight.y, s.height, s.sliceY, ys);
    const glm::vec2 size = q.max - q.min;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // Each piece turns about the whole quad's pivot and keeps its place in the radial fill's square.
            UIQuad p = q;
            p.min = q.min + size * glm::vec2(xs[i].f0, ys[j].f0);
            p.max = q.min + size * glm::vec2(xs[i].f1, ys[j].f1);
            p.uvBottomLeft = {xs[i].s0, ys[j].s0};
            p.uvTopRight = {xs[i].s1, ys[j].s1};
            const glm::vec2 f0(xs[i].f0, ys[j].f0), f1(xs[i].f1, ys[j].f1);
            Vertex v[4];
            // Turns fractions 0..1 into the square's -1..1: a piece ending at 0.105 ends at -0.79,
            // so the fill's angle runs unbroken across the pieces.
            QuadVertices(p, f0 * 2.0f - 1.0f, f1 * 2.0f - 1.0f, v);
            vertices_.insert(vertices_.end(), v, v + 4);
        }
}

// The count returned is of uploaded quads, so it includes world quads even when viewProj is null
// and they are not drawn.
int UIPass::Draw(const UIDrawList& list, glm::ivec2 frameSize, TextureCache& textures, RenderStats& stats,
                 const glm::mat4* viewProj) {
    const int quads = Upload(list, frameSize, textures);
    DrawUploaded(textures, stats, viewProj);
    return quads;
}

int UIPass::Upload(const UIDrawList& list, glm::ivec2 frameSize, TextureCache& textures) {
    vertices_.clear();
    batches_.clear();
    worldBatches_ = 0;
    worldMatrices_.clear();
    // Without a usable screen size the list is taken to be in frame pixels, which makes the scale
    // 1.
    const glm::vec2 screen =
        list.screenSize.x > 0 && list.screenSize.y > 0 ? glm::vec2(list.screenSize) : glm::vec2(frameSize);
    // Only scissor boxes need this scale, as glScissor works in frame pixels; vertices stay in
    // screen units and the shader divides by uScreen. A 1280-wide screen on a 2560-wide frame
    // gives 2.
    const glm::vec2 scale = glm::vec2(frameSize) / screen;
    // World canvases first (drawn with the scene's depth), each its own run of batches.
    for (const UIWorldCanvas& c : list.worldCanvases) {
        worldMatrices_.push_back(c.toWorld);
        // Batches before this index belong to other canvases with other matrices, so AddQuad must
        // not extend them.
        const size_t from = batches_.size();
        for (size_t i = c.firstQuad; i < c.firstQuad + c.quadCount && i < list.worldQuads.size(); ++i) {
            UIQuad q = list.worldQuads[i];
            // A scissor box is an upright rectangle in frame pixels and cannot follow a canvas
            // placed in the world.
            q.clipped = false;
            AddQuad(q, scale, textures, static_cast<int>(worldMatrices_.size()) - 1, from);
        }
    }
    worldBatches_ = batches_.size();
    for (const UIQuad& q : list.quads) AddQuad(q, scale, textures, -1, worldBatches_);
    const size_t quads = vertices_.size() / 4;
    screen_ = screen;
    frameSize_ = frameSize;
    // The vertex buffer is left alone here; DrawUploaded makes the same check and returns before
    // using it.
    if (vertices_.empty()) return 0;
    quads_.Upload(vertices_.data(), quads);
    return static_cast<int>(quads);
}

// Quads that are fully transparent or have no area leave no trace. The rest join the last batch or
// start a new one.
void UIPass::AddQuad(const UIQuad& q, glm::vec2 scale, TextureCache& textures, int world, size_t firstBatch) {
    if (q.color.w <= 0.0f || q.max.x <= q.min.x || q.max.y <= q.min.y) return;
    GLuint atlas = 0, sprite = 0;
    if (q.texture == UITexture::Font && q.atlas) atlas = textures.Atlas(*q.atlas);
    if (q.texture == UITexture::Sprite) {
        sprite = q.sprite ? textures.SpriteTexture(*q.sprite) : 0;
        if (!sprite) return;  // a missing picture draws nothing rather than a white box
    }
    glm::ivec4 scissor = q.clipped ? ScissorFor(q.clip, scale) : glm::ivec4(0);
    if (q.clipped && (scissor.z == 0 || scissor.w == 0)) return;
    Batch* b = batches_.size() > firstBatch ? &batches_.back() : nullptr;
    // A batch has room for one atlas and one sprite texture, and an unused slot accepts either.
    // Plain, font A, sprite X, font A therefore share one draw call, and sprite Y then starts
    // another. Only the last batch is considered, since joining an earlier one would change what
    // overlaps what.
    const bool fits = b && b->clipped == q.clipped && (!q.clipped || b->scissor == scissor) &&
                      (q.texture != UITexture::Font || !b->atlas || b->atlas == atlas) &&
                      (q.texture != UITexture::Sprite || !b->sprite || b->sprite == sprite);
    if (!fits) {
        batches_.push_back({0, 0, q.clipped, scissor, vertices_.size() / 4, 0, world});
        // Taken again after push_back, which may have moved the batches.
        b = &batches_.back();
    }
    if (q.texture == UITexture::Font) b->atlas = atlas;
    if (q.texture == UITexture::Sprite) b->sprite = sprite;
    const size_t before = vertices_.size();
    if (q.texture == UITexture::Sprite && q.sprite->sliced()) {
        SlicedVertices(q, *q.sprite);
    } else {
        Vertex v[4];
        QuadVertices(q, v);
        vertices_.insert(vertices_.end(), v, v + 4);
    }
    // Counted from the vertices added, since a sliced sprite adds several quads.
    b->quadCount += (vertices_.size() - before) / 4;
}

void UIPass::DrawUploaded(TextureCache& textures, RenderStats& stats, const glm::mat4* viewProj) {
    if (vertices_.empty()) return;
    quads_.Bind();
    glViewport(0, 0, frameSize_.x, frameSize_.y);
    glDisable(GL_CULL_FACE);  // a world canvas reads (mirrored) from behind, like a sign
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    // Alpha uses factor GL_ONE so that coverage adds up: 0.5 over 0.5 gives 0.75, where
    // GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Later quads must cover earlier ones at equal depth, so the UI writes no depth, though world
    // canvases are still tested against the scene's.
    glDepthMask(GL_FALSE);
    const GLuint white = textures.White();
    auto run = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const Batch& b = batches_[i];
            if (b.world >= 0) {
                // Reached only for world batches, which run only when viewProj is not null.
                const glm::mat4 m = *viewProj * worldMatrices_[b.world];
                glUniformMatrix4fv(uCanvasToClip_, 1, GL_FALSE, &m[0][0]);
            }
            glActiveTexture(GL_TEXTURE0);
            // White leaves the colour unchanged when multiplied, so an empty slot still has a
            // valid texture bound.
            glBindTexture(GL_TEXTURE_2D, b.atlas ? b.atlas : white);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, b.sprite ? b.sprite : white);
            if (b.clipped) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(b.scissor.x, b.scissor.y, b.scissor.z, b.scissor.w);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            quads_.Draw(b.firstQuad, b.quadCount);
            ++stats.drawCalls;
            stats.triangles += static_cast<long long>(b.quadCount) * 2;
        }
    };
    // World canvases without a scene view this frame are not drawn: they belong to a camera's picture.
    if (viewProj && worldBatches_ > 0) {
        glUseProgram(program_.id());
        glUniform1i(uWorld_, 1);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        run(0, worldBatches_);
    }
    // Selected again because the world part above may have been skipped.
    glUseProgram(program_.id());
    glUniform1i(uWorld_, 0);
    glUniform2f(uScreen_, screen_.x, screen_.y);
    glDisable(GL_DEPTH_TEST);
    run(worldBatches_, batches_.size());
    // Restores texture unit 0, depth writes and the depth test, and turns off scissor and
    // blending, so what is drawn next does not inherit the UI's settings.
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace eng
