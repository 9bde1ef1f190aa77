#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "render/BakeCache.h"
#include "render/GlProgram.h"
#include "render/GpuResources.h"
#include "render/OcclusionBuffer.h"
#include "render/Screenshot.h"

namespace eng {

class Camera;
class Scene;
class WorldText;
struct UIDrawList;
class UIPass;
class LabelPass;

// What the scene is seen through this frame.
struct RenderView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};

    static RenderView FromCamera(const Camera& camera);
};

// Counts of the last frame, for the overlay, tests and benchmarks.
struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int instances = 0;  // mesh renderers drawn
    int culled = 0;     // mesh renderers outside the view
    int occluded = 0;   // mesh renderers hidden behind nearer solid ones
    int morphed = 0;    // of those, with blend shapes applied
    int labels = 0;     // world text labels drawn
    int uiQuads = 0;
    int meshUploads = 0;  // vertex uploads this frame (mesh changes and blend results)
};

// Draws a frame into an offscreen buffer (colour, depth, stencil) and copies it to the window, or, with
// SetDrawToWindow, straight into the window's back buffer (which then needs depth and stencil).
// Needs a current OpenGL 3.3 core context for its whole life.
//
// Per frame: optionally PrepareScene, then BeginFrame, then DrawScene and DrawUI as wanted, then Present
// (or nothing, for tests that only read the frame back). PrepareScene does the CPU side of the scene pass
// (what is seen, baked copies, draw order) before the frame's framebuffer is needed, so it can run while
// the previous frame is still being drawn; DrawScene without it does both.
//
// Scene pass: every active, enabled MeshRenderer with a mesh, lit by the first Light (directional) plus
// ambient. Opaque renderers are baked into world space (BakeCache) and drawn nearest first in one call.
// Renderers with blend weights get their own morphed vertex buffer and are instanced with the
// outlined ones; transparent ones are drawn after, back to front, without depth writes; outlined ones
// get a highlight shell drawn where the object is not. World labels are drawn after the opaque
// geometry, depth-tested.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Init(std::string& error);

    // Frames begun from now on go straight into the window's back buffer (`size` must then be the
    // window's drawable size), or into the offscreen buffer.
    void SetDrawToWindow(bool on) { drawToWindow_ = on; }
    // Splits the opaque pass into calls of at most this many triangles, flushed one by one, and flushes
    // again after the opaque pass (0: no flushes). Helps a software rasteriser, which starts on what is
    // flushed while the rest is set up; a tiled mobile GPU would pay for every flush, so only the front
    // end's driver check turns it on.
    void SetFlushEvery(int triangles) { flushEveryTriangles_ = triangles; }
    int flushEvery() const { return flushEveryTriangles_; }
    bool drawsToWindow() const { return drawToWindow_; }

    // Starts a frame's bookkeeping and works out what DrawScene will draw; the scene and view must be
    // the ones then passed to DrawScene. It may upload changed meshes, but draws nothing.
    void PrepareScene(const Scene& scene, const RenderView& view);
    void BeginFrame(glm::ivec2 size, const glm::vec4& clearColor);
    void DrawScene(const Scene& scene, const RenderView& view);
    // Uploads a UI list's vertices ahead of DrawUI(list) in the same frame (after BeginFrame); see
    // UIPass::Upload. DrawUI of any other list uploads as it draws.
    void UploadUI(const UIDrawList& list);
    void DrawUI(const UIDrawList& list);
    // Copies the frame to the window's framebuffer, scaled when the window has been resized meanwhile.
    void Present(glm::ivec2 windowDrawableSize);

    // The last frame drawn (top row first); empty before the first frame. A frame drawn into the window
    // can be read only until the buffers are swapped.
    FrameImage ReadFrame() const;

    const RenderStats& stats() const { return stats_; }
    // Puts back the figures of a frame after an extra drawing (a screenshot) replaced them.
    void RestoreStats(const RenderStats& s) { stats_ = s; }
    glm::ivec2 frameSize() const { return size_; }
    const MeshCache& meshCache() const { return meshes_; }
    const BakeCache& bakeCache() const { return bakes_; }
    const TextureCache& textureCache() const { return textures_; }

private:
    struct Item {
        const GpuMesh* gpu;
        MeshInstance instance;
        float distance;
        bool outline;
        bool mirrored;  // negative scale: its triangles wind the other way round on screen
    };
    struct BakedItem {
        const BakedMesh* mesh;
        float distance;  // squared, from the eye to the nearest point of its box
        // Copies of what occlusion culling reads, so it walks this list and occluderPoints_ only.
        glm::vec3 boundsMin, boundsMax;
        uint32_t firstPoint, pointCount;  // its occluder points in occluderPoints_
    };
    struct Draw {
        const GpuMesh* gpu;
        size_t firstInstance;
        int count;
        bool stencil;
        bool mirrored;
    };

    void StartFrame();
    void Prepare(const Scene& scene, const RenderView& view);
    void Collect(const Scene& scene, const RenderView& view, const BakeLighting& light);
    void DropOccluded();
    void BuildDraws();
    void DrawBaked();
    void RunDraws(const std::vector<Draw>& draws);
    void DrawOutlines();
    void EnsureTarget(glm::ivec2 size);
    void ReleaseTarget();

    GlProgram meshProgram_;
    GLint uViewProj_ = -1, uEye_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1;
    GLint uOutlineWidth_ = -1, uOutlineColor_ = -1;
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    GlProgram bakedProgram_;
    GLint uBakedViewProj_ = -1;
    GLuint bakedVao_ = 0, bakedVbo_ = 0, bakedIbo_ = 0;
    size_t bakedIboCapacity_ = 0;

    GLuint fbo_ = 0, colorRb_ = 0, depthRb_ = 0;
    glm::ivec2 fboSize_{0};
    glm::ivec2 size_{0};  // of the current (last begun) frame
    GLuint target_ = 0;   // framebuffer of the current frame
    bool drawToWindow_ = false;
    int flushEveryTriangles_ = 0;
    bool frameInWindow_ = false;
    bool hasFrame_ = false;
    bool frameStarted_ = false;  // PrepareScene began this frame's bookkeeping
    bool prepared_ = false;      // the lists below are for the next DrawScene
    bool sceneDrawn_ = false;    // this frame has a scene view (and depth) for world canvases
    BakeLighting light_;
    const UIDrawList* uploadedUI_ = nullptr;
    int uploadedUIQuads_ = 0;

    MeshCache meshes_;
    BakeCache bakes_;
    OcclusionBuffer occlusion_;
    TextureCache textures_;
    std::unique_ptr<UIPass> ui_;
    std::unique_ptr<LabelPass> labels_;

    // Per-frame scratch, kept to reuse its memory.
    std::vector<BakedItem> baked_;
    std::vector<glm::vec3> occluderPoints_;
    // The baked vertex buffer is an arena: vertices stay where they were put for as long as their baked
    // copy is unchanged, so a frame uploads only what is new; it is rebuilt when it runs full.
    std::vector<BakedVertex> bakedVertices_;  // this frame's additions, going to arenaUsed_ before them
    uint64_t arenaGeneration_ = 1;
    size_t arenaUsed_ = 0, arenaCapacity_ = 0, arenaUploadStart_ = 0;  // in vertices
    bool arenaResized_ = false;
    std::vector<uint32_t> bakedIndices_;  // the first bakedIndexCount_ are this frame's
    size_t bakedIndexCount_ = 0;
    std::vector<Item> singles_;  // opaque, drawn alone (outlined or morphed)
    std::vector<Item> transparent_;
    std::vector<const WorldText*> worldTexts_;
    std::vector<MeshInstance> instances_;
    std::vector<Draw> opaqueDraws_, transparentDraws_, outlineDraws_;
    RenderView view_;

    RenderStats stats_;
};

}  // namespace eng
