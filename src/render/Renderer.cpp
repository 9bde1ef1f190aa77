/*
 * Turns a scene and a view into GL draw calls in two halves, so that the CPU half can run before
 * the frame's framebuffer is bound. Prepare stores the view and light, Collect sorts the scene's
 * components into lists, and BuildDraws turns those lists into instances, index lists and draw
 * records. DrawScene then uploads them and draws opaque geometry, labels, see-through objects and
 * outlines, in that order. The halves meet in member state: prepared_ says the lists are ready,
 * and frameStarted_ keeps BeginFrame from resetting figures already counted. BeginFrame has to
 * come before drawing, because it chooses the target and the frame size that the UI, Present and
 * ReadFrame use.
 */
#include "render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/type_ptr.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/WorldText.h"
#include "render/LabelPass.h"
#include "render/UIPass.h"

namespace eng {

namespace {

// Attributes 3-6 are the model matrix columns, 7 the material colour, 8 flags (x: unlit).
constexpr const char* kMeshVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uOutlineWidth;
uniform vec4 uOutlineColor;
out vec4 vColor;
void main() {
    mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
    // Inverse-transpose for rotation times scale, without a matrix inverse per vertex.
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    vec3 n = mat3(m) * (aNormal / max(s2, vec3(1e-12)));
    float len = length(n);
    vec4 world = m * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
    if (uOutlineWidth > 0.0) {
        if (len > 0.0) world.xyz += (n / len) * (uOutlineWidth * distance(uEye, world.xyz));
        gl_Position = uViewProj * world;
        vColor = uOutlineColor;
        return;
    }
    vec4 c = aColor * iColor;
    if (iParams.x < 0.5) {
        float ndl = len > 0.0 ? max(dot(n / len, -uLightDir), 0.0) : 1.0;
        c.rgb *= uAmbient + uLightColor * ndl;
    }
    vColor = c;
}
)";

// Linked into both the instanced and the baked program, so both vertex shaders must write vColor
// with this type.
constexpr const char* kMeshFS = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// World-space, pre-lit vertices (BakeCache): projection only.
constexpr const char* kBakedVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    gl_Position = uViewProj * vec4(aPos, 1.0);
    vColor = aColor;
}
)";

// Clamping the eye to the box gives the nearest point of the box, so an eye inside gets 0. For a
// box from -1 to 1 on each axis and an eye at (5, 0, 0), the nearest point is (1, 0, 0) and the
// result is 16.
float DistanceSquaredToBox(const glm::vec3& eye, const glm::vec3& lo, const glm::vec3& hi) {
    const glm::vec3 d = glm::clamp(eye, lo, hi) - eye;
    return glm::dot(d, d);
}

// True when the model matrix has shrunk an axis to almost nothing. Squared lengths are compared,
// so the limit is an axis length of about 1e-6, not 1e-12.
bool Degenerate(const glm::mat4& m) {
    constexpr float kTiny = 1e-12f;
    return glm::dot(glm::vec3(m[0]), glm::vec3(m[0])) < kTiny ||
           glm::dot(glm::vec3(m[1]), glm::vec3(m[1])) < kTiny ||
           glm::dot(glm::vec3(m[2]), glm::vec3(m[2])) < kTiny;
}

// An object waiting to be destroyed is left out even while it is still active.
bool Visible(const GameObject& go) {
    return !go.destroyPending() && go.activeInHierarchy();
}

// The six planes of a view-projection matrix (GL clip space), normals pointing inwards.
struct Frustum {
    // xyz is the unit normal and w the offset, so dot(xyz, point) + w is the signed distance of a
    // point, positive on the inner side.
    glm::vec4 planes[6];

    // glm stores columns first, so m[c][r] gathers a row across the four columns. A point is
    // inside when -w <= x <= w in clip space, and likewise for y and z; each of these conditions
    // is one sum or difference of the fourth row and another row.
    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        const glm::vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        // Dividing by the normal's length makes plane values world distances, which Outside needs
        // to compare them with a radius.
        for (int i = 0; i < 6; ++i) planes[i] = p[i] / glm::length(glm::vec3(p[i]));
    }
    // True when the sphere lies wholly behind at least one plane: a centre 3 units behind is
    // outside with radius 2, but kept with radius 4. A sphere near a corner of the view may be
    // kept although it cannot be seen, which costs a draw but loses nothing.
    bool Outside(const glm::vec3& c, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -radius) return true;
        return false;
    }
};

// A mesh's bounding sphere in the world; false when the mesh has no bounds to trust.
bool WorldSphere(const Mesh& mesh, const glm::mat4& model, glm::vec3& centre, float& radius) {
    // A mesh of one vertex rightly has equal corners, hence the test on the number of positions.
    if (mesh.boundsMin == mesh.boundsMax && mesh.positions.size() > 1) return false;  // bounds never computed
    centre = glm::vec3(model * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.0f));
    // The longest axis is used so that the sphere still encloses a mesh scaled unevenly: with
    // scale (1, 2, 1) a half diagonal of 3 becomes a radius of 6.
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    radius = glm::length(mesh.boundsMax - mesh.boundsMin) * 0.5f * scale;
    return true;
}

}  // namespace

// The matrices and the eye are copied, so a camera that moves between PrepareScene and DrawScene
// does not change the frame being built.
RenderView RenderView::FromCamera(const Camera& camera) {
    RenderView v;
    v.view = camera.viewMatrix();
    v.projection = camera.projectionMatrix();
    v.eye = camera.transform().position();
    v.clearColor = camera.backgroundColor;
    return v;
}

Renderer::Renderer() = default;

// The GL context must still be current here. Names stay 0 until they are created, so the checks
// also cover a renderer whose Init stopped early or never ran.
Renderer::~Renderer() {
    ui_.reset();
    labels_.reset();
    meshes_.Clear();
    textures_.Clear();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (bakedVao_) glDeleteVertexArrays(1, &bakedVao_);
    if (bakedVbo_) glDeleteBuffers(1, &bakedVbo_);
    if (bakedIbo_) glDeleteBuffers(1, &bakedIbo_);
    ReleaseTarget();
}

// Stops at the first part that fails and leaves the rest unbuilt; what was already created is
// freed by the destructor. Uniform locations are fixed once a program is linked, so they are
// looked up once here.
bool Renderer::Init(std::string& error) {
    if (!meshProgram_.Build(kMeshVS, kMeshFS, error)) return false;
    GLuint p = meshProgram_.id();
    uViewProj_ = glGetUniformLocation(p, "uViewProj");
    uEye_ = glGetUniformLocation(p, "uEye");
    uLightDir_ = glGetUniformLocation(p, "uLightDir");
    uLightColor_ = glGetUniformLocation(p, "uLightColor");
    uAmbient_ = glGetUniformLocation(p, "uAmbient");
    uOutlineWidth_ = glGetUniformLocation(p, "uOutlineWidth");
    uOutlineColor_ = glGetUniformLocation(p, "uOutlineColor");
    glGenBuffers(1, &instanceBuffer_);
    if (!bakedProgram_.Build(kBakedVS, kMeshFS, error)) return false;
    uBakedViewProj_ = glGetUniformLocation(bakedProgram_.id(), "uViewProj");
    // The locations match kBakedVS. The colour is four normalised bytes, so 255 reaches the shader
    // as 1.0.
    CreateVertexArray(bakedVao_, bakedVbo_, bakedIbo_, sizeof(BakedVertex),
                      {{0, 3, offsetof(BakedVertex, position)},
                       {1, 4, offsetof(BakedVertex, rgba), GL_UNSIGNED_BYTE, GL_TRUE}});
    ui_ = std::make_unique<UIPass>();
    labels_ = std::make_unique<LabelPass>();
    if (!ui_->Init(error) || !labels_->Init(error)) return false;
    return true;
}

// Keeps the offscreen buffer while the size stays the same. A new size needs new storage, and the
// old picture is lost with the old buffers.
void Renderer::EnsureTarget(glm::ivec2 size) {
    if (fbo_ && size == fboSize_) return;
    ReleaseTarget();
    fboSize_ = size;
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colorRb_);
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb_);
    // The outlines depend on the stencil half of this attachment, the scene pass on the depth
    // half.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
}

void Renderer::ReleaseTarget() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorRb_) glDeleteRenderbuffers(1, &colorRb_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    // Zeroed names make a second release do nothing and tell EnsureTarget to build anew.
    fbo_ = colorRb_ = depthRb_ = 0;
    // The last picture went with the offscreen buffer, so Present and ReadFrame must not use it. A
    // frame drawn into the window does not live there and stays valid.
    if (!frameInWindow_) hasFrame_ = false;
}

// Runs once per frame, from PrepareScene or else from BeginFrame. The caches are swept before
// Collect takes raw pointers from them, and those pointers must last until DrawScene is done.
void Renderer::StartFrame() {
    stats_ = RenderStats{};
    meshes_.Sweep();
    bakes_.Sweep();
    textures_.EndFrame();
}

void Renderer::PrepareScene(const Scene& scene, const RenderView& view) {
    StartFrame();
    // Without this flag BeginFrame would start the frame again and wipe the culled and occluded
    // counts that Prepare is about to collect.
    frameStarted_ = true;
    Prepare(scene, view);
}

void Renderer::BeginFrame(glm::ivec2 size, const glm::vec4& clearColor) {
    if (!frameStarted_) StartFrame();
    frameStarted_ = false;
    uploadedUI_ = nullptr;
    sceneDrawn_ = false;
    // A window of size 0 still gets a 1x1 frame, so buffer storage and viewport are never empty.
    size = glm::max(size, glm::ivec2(1));
    if (!drawToWindow_) EnsureTarget(size);
    size_ = size;
    // Fixed for the whole frame: a SetDrawToWindow call after this takes effect at the next
    // BeginFrame and cannot split a frame between two targets.
    frameInWindow_ = drawToWindow_;
    target_ = frameInWindow_ ? 0 : fbo_;
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glViewport(0, 0, size_.x, size_.y);
    // glClear obeys the scissor box and the write masks, so leftovers from an earlier pass would
    // keep part of the old frame. These states are reset before the clear for that reason.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(clearColor.x, clearColor.y, clearColor.z, 1.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    hasFrame_ = true;
}

// Puts each enabled component of a visible object into one list. World texts are kept aside for
// the label pass, plain opaque meshes go to baked_, outlined or morphed opaque ones to singles_,
// and see-through ones to transparent_. The lists hold pointers into the scene and the caches, so
// neither may drop them before the frame is drawn.
void Renderer::Collect(const Scene& scene, const RenderView& view, const BakeLighting& light) {
    const Frustum frustum(view.projection * view.view);
    baked_.clear();
    occluderPoints_.clear();
    singles_.clear();
    transparent_.clear();
    worldTexts_.clear();
    for (auto& go : scene.objects()) {
        if (!Visible(*go)) continue;
        for (auto& c : go->components()) {
            if (!c->enabled()) continue;
            if (auto* wt = dynamic_cast<const WorldText*>(c.get())) {
                worldTexts_.push_back(wt);
                continue;
            }
            auto* mr = dynamic_cast<const MeshRenderer*>(c.get());
            if (!mr || !mr->mesh) continue;
            const glm::mat4& model = go->transform().localToWorld();
            // Alpha matters here only for transparent materials; an opaque one with alpha 0 is
            // still drawn.
            if (Degenerate(model) || (mr->material.transparent && mr->material.color.w <= 0.0f)) continue;
            const bool morph = mr->hasActiveBlend() && !mr->mesh->blendShapes.empty();
            // An outlined object needs its own draw call to mark the stencil, and a morphed one
            // has its own vertex buffer, so neither can join the shared baked call.
            if (!mr->material.transparent && !morph && !mr->outline) {
                const BakedMesh* b = bakes_.Get(*mr, model, light);
                if (!b) continue;
                const glm::vec3 centre = (b->boundsMin + b->boundsMax) * 0.5f;
                // The sphere around the world box is tested: a 2x2x2 box has a diagonal of about
                // 3.46, so the radius is about 1.73.
                if (frustum.Outside(centre, glm::length(b->boundsMax - b->boundsMin) * 0.5f)) {
                    ++stats_.culled;
                    continue;
                }
                // An index and a count are stored, not a pointer, because occluderPoints_ may move
                // in memory as it grows. The index is taken before the points are appended: after
                // a mesh with 8 points, the next one starts at 8.
                baked_.push_back({b, DistanceSquaredToBox(view.eye, b->boundsMin, b->boundsMax), b->boundsMin,
                                  b->boundsMax, static_cast<uint32_t>(occluderPoints_.size()),
                                  static_cast<uint32_t>(b->occluderPoints.size())});
                occluderPoints_.insert(occluderPoints_.end(), b->occluderPoints.begin(),
                                       b->occluderPoints.end());
                continue;
            }
            glm::vec3 centre(0.0f);
            float radius = 0.0f;
            // Morphs may reach outside the mesh's bounds, so only unmorphed meshes are culled.
            const bool bounded = WorldSphere(*mr->mesh, model, centre, radius);
            if (bounded && !morph && frustum.Outside(centre, radius)) {
                ++stats_.culled;
                continue;
            }
            const GpuMesh* gpu = morph ? meshes_.Morphed(*mr) : meshes_.Get(mr->mesh);
            if (!gpu) continue;
            // An odd number of negative axes flips the winding: scale (-1, 1, 1) has determinant
            // -1, while (-1, -1, 1) has +1 and counts as not mirrored.
            const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
            Item item{gpu,
                      {model, mr->material.color, glm::vec4(mr->material.unlit ? 1.0f : 0.0f, 0, 0, 0)},
                      0.0f,
                      mr->outline,
                      mirrored};
            stats_.morphed += morph ? 1 : 0;
            if (mr->material.transparent) {
                // WorldSphere gave no centre, so the object's origin stands in for it when
                // sorting.
                if (!bounded) centre = glm::vec3(model[3]);
                // Squared distance sorts in the same order as distance and needs no square root.
                item.distance = glm::dot(centre - view.eye, centre - view.eye);
                transparent_.push_back(item);
            } else {
                singles_.push_back(item);
            }
        }
    }
    // Nearest first, so the depth test rejects hidden pixels before they are shaded.
    std::sort(baked_.begin(), baked_.end(),
              [](const BakedItem& a, const BakedItem& b) { return a.distance < b.distance; });
    // Has to follow the sort, since each object is tested against the nearer ones already put into
    // the occlusion buffer.
    if (RenderSettings::occlusionCulling) DropOccluded();
    // Farthest first, so nearer see-through surfaces blend over farther ones.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

// Walks baked_ from near to far and packs the survivors to its front, which keeps their order. It
// reads view_, so Prepare must set that before calling Collect. A last frame of 1280x720 gives a
// 320x180 buffer, the same size as the fallback used before any frame has begun.
void Renderer::DropOccluded() {
    // A buffer pixel per 4x4 frame pixels (of the last frame: this one may not have begun yet). Small
    // objects behind gaps get through, but 3,000 objects cost only a few milliseconds on the game's
    // thread, which waits for the driver anyway.
    const glm::ivec2 size =
        size_.x > 0 && size_.y > 0 ? glm::max(size_ / 4, glm::ivec2(1)) : glm::ivec2(320, 180);
    occlusion_.Begin(view_.projection * view_.view, size);
    size_t kept = 0;
    for (const BakedItem& it : baked_) {
        float span = 0.0f;
        const glm::vec3* points = occluderPoints_.data() + it.firstPoint;
        const bool hidden = it.pointCount > 0 ? occlusion_.Hidden(points, it.pointCount, &span)
                                              : occlusion_.Hidden(it.boundsMin, it.boundsMax, &span);
        if (hidden) {
            ++stats_.occluded;
            continue;
        }
        // Objects without occluder points are tested by their box but never hide others, and
        // neither do those whose span is under 2.
        if (span >= 2.0f && it.pointCount > 0) occlusion_.AddConvex(points, it.pointCount);
        baked_[kept++] = it;
    }
    baked_.resize(kept);
}

// Turns the collected lists into what DrawScene uploads. Baked copies are stamped here as being in
// the vertex buffer, although DrawBaked is what sends them, so a prepared frame must go on to
// DrawScene before the next one is prepared.
void Renderer::BuildDraws() {
    instances_.clear();
    opaqueDraws_.clear();
    transparentDraws_.clear();
    outlineDraws_.clear();
    auto addSingles = [&](const std::vector<Item>& items, std::vector<Draw>& draws) {
        for (const Item& it : items) {
            Draw d{it.gpu, instances_.size(), 1, it.outline, it.mirrored};
            instances_.push_back(it.instance);
            // The outline gets its own record that points at the same instance, so the highlight
            // needs no second upload.
            if (it.outline) outlineDraws_.push_back(d);
            // Neighbours sharing a mesh merge into one call (sorting keeps back-to-front order).
            Draw* last = draws.empty() ? nullptr : &draws.back();
            // Stencil state and front face are set per draw, so items that differ in them cannot
            // share one. Meshes in the order A, A, A, B, A give three draws with counts 3, 1 and
            // 1.
            if (last && last->gpu == d.gpu && !last->stencil && !d.stencil && last->mirrored == d.mirrored &&
                last->firstInstance + last->count == d.firstInstance)
                ++last->count;
            else
                draws.push_back(d);
        }
    };
    addSingles(singles_, opaqueDraws_);
    addSingles(transparent_, transparentDraws_);

    // Vertices already in the arena stay; the rest is appended, or everything is laid out afresh (in a
    // buffer of twice what this frame needs, when it has to grow) once the arena would overflow.
    size_t needed = 0, missing = 0, indices = 0;
    // needed counts the vertices of all listed meshes, missing only those whose stamp is not of
    // the current generation.
    for (const BakedItem& it : baked_) {
        needed += it.mesh->vertices.size();
        indices += it.mesh->indices.size();
        if (it.mesh->arenaGeneration != arenaGeneration_) missing += it.mesh->vertices.size();
    }
    arenaResized_ = false;
    // A new generation makes all older stamps stale at once. With capacity 10000, 9000 used and
    // 2000 missing, the arena restarts at 0; if the frame needs 6000 in total the buffer is kept,
    // and if it needs 12000 it grows to 24000. The first frame with baked vertices also comes
    // through here, as the capacity starts at 0.
    if (arenaUsed_ + missing > arenaCapacity_) {
        ++arenaGeneration_;
        arenaUsed_ = 0;
        if (needed > arenaCapacity_) {
            arenaCapacity_ = std::max<size_t>(needed * 2, 4096);
            arenaResized_ = true;
        }
    }
    bakedVertices_.clear();
    // Taken before the loop moves arenaUsed_ on, as this is where the first vertex of
    // bakedVertices_ belongs in the buffer.
    arenaUploadStart_ = arenaUsed_;
    if (bakedIndices_.size() < indices) bakedIndices_.resize(indices);  // grows only: no clearing per frame
    uint32_t* out = bakedIndices_.data();
    const glm::vec4 eye(view_.eye, 1.0f);
    for (const BakedItem& it : baked_) {
        const BakedMesh& m = *it.mesh;
        if (m.arenaGeneration != arenaGeneration_) {
            // The place is remembered in the baked copy itself. One that is culled for some frames
            // keeps it, and needs no upload on its return if the generation is still the same.
            m.arenaGeneration = arenaGeneration_;
            m.arenaOffset = static_cast<uint32_t>(arenaUsed_);
            bakedVertices_.insert(bakedVertices_.end(), m.vertices.begin(), m.vertices.end());
            arenaUsed_ += m.vertices.size();
        }
        // All meshes share one index list, so each index is moved by its mesh's place in the
        // arena: index 3 of a mesh at offset 500 becomes 503.
        const uint32_t base = m.arenaOffset;
        const uint32_t* in = m.indices.data();
        const size_t n = m.indices.size();
        if (RenderSettings::cullBackFaces) {
            // Triangles facing away never reach the GPU: a software one would transform and set each up
            // before culling it, which costs about a tenth of drawing it. Written always, kept only
            // when facing the eye, so the loop has no branch to mispredict.
            const glm::vec4* plane = m.planes.data();
            for (size_t t = 0; t < n; t += 3, ++plane) {
                out[0] = base + in[t];
                out[1] = base + in[t + 1];
                out[2] = base + in[t + 2];
                // A rejected triangle leaves out where it was and is overwritten by the next one.
                // As out never gets ahead of the triangles read, the space reserved above is
                // enough. An eye exactly in the plane sees the triangle edge-on, so 0 is rejected
                // too.
                out += glm::dot(*plane, eye) > 0.0f ? 3 : 0;
            }
        } else {
            for (size_t i = 0; i < n; ++i) *out++ = base + in[i];
        }
    }
    bakedIndexCount_ = static_cast<size_t>(out - bakedIndices_.data());
}

void Renderer::DrawBaked() {
    // New vertices are sent even when no triangle survived, because BuildDraws has already stamped
    // them as present and later frames will not send them again.
    if (bakedVertices_.empty() && bakedIndexCount_ == 0) return;
    // The element buffer binding is part of the vertex array's state, so this must be bound before
    // the indices are streamed.
    glBindVertexArray(bakedVao_);
    glBindBuffer(GL_ARRAY_BUFFER, bakedVbo_);
    // New storage discards the old contents. That loses nothing, since a resize comes with a new
    // generation and bakedVertices_ then holds all of the frame's baked vertices.
    if (arenaResized_)
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(arenaCapacity_ * sizeof(BakedVertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    if (!bakedVertices_.empty())
        UploadBytes(GL_ARRAY_BUFFER, arenaUploadStart_ * sizeof(BakedVertex), bakedVertices_.data(),
                    bakedVertices_.size() * sizeof(BakedVertex));
    if (bakedIndexCount_ == 0) return;
    StreamBuffer(GL_ELEMENT_ARRAY_BUFFER, bakedIbo_, bakedIboCapacity_, bakedIndices_.data(),
                 bakedIndexCount_ * sizeof(uint32_t));
    glDisable(GL_STENCIL_TEST);
    glFrontFace(GL_CW);
    // A software rasteriser starts on a part as soon as it is flushed, while the next part is being set
    // up; one call would leave its rasteriser threads idle until the end of the frame.
    const size_t part =
        flushEveryTriangles_ > 0 ? static_cast<size_t>(flushEveryTriangles_) * 3 : bakedIndexCount_;
    // With a limit of 1000 triangles a part is 3000 indices, so 7500 indices are drawn as 3000,
    // 3000 and 1500, with a flush after the first two. DrawScene flushes after the last.
    for (size_t first = 0; first < bakedIndexCount_; first += part) {
        const size_t count = std::min(part, bakedIndexCount_ - first);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(uint32_t)));
        if (first + count < bakedIndexCount_) glFlush();
        ++stats_.drawCalls;
    }
    stats_.triangles += static_cast<long long>(bakedIndexCount_ / 3);
    stats_.instances += static_cast<int>(baked_.size());
}

// Expects the mesh program to be in use and instances_ to be uploaded, since the draws refer to
// that buffer by position.
void Renderer::RunDraws(const std::vector<Draw>& draws) {
    for (const Draw& d : draws) {
        if (d.stencil) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            // Hidden parts are marked too, so the outline rims the silhouette and never fills the
            // places where something nearer covers the target (boards over a door).
            glStencilOp(GL_KEEP, GL_REPLACE, GL_REPLACE);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        // A mirrored model's triangles wind the other way on screen, so the front face is swapped;
        // otherwise culling would remove the visible side.
        glFrontFace(d.mirrored ? GL_CCW : GL_CW);
        // OpenGL 3.3 has no draw call that takes a first instance, so the instance attributes are
        // pointed at the byte offset of this draw's first one.
        BindInstances(d.gpu->vao, instanceBuffer_, d.firstInstance * sizeof(MeshInstance));
        glDrawElementsInstanced(GL_TRIANGLES, d.gpu->indexCount, GL_UNSIGNED_INT, nullptr, d.count);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long long>(d.gpu->indexCount / 3) * d.count;
        stats_.instances += d.count;
    }
    glDisable(GL_STENCIL_TEST);
}

// Draws each outlined mesh again as a widened shell wherever the stencil is not 1, which leaves a
// rim around the marked shape. It needs the marks of both RunDraws calls of this frame and the
// mesh program in use. With the depth test off, the rim also shows through nearer objects.
void Renderer::DrawOutlines() {
    if (outlineDraws_.empty()) return;
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Flat-shaded faces pushed out along their normals leave gaps at the edges; the back faces of the
    // shell fill them, so both sides are drawn.
    glDisable(GL_CULL_FACE);
    // A width above 0 switches kMeshVS to its outline branch. The shader multiplies it by the
    // distance to the eye, so the rim looks about equally wide near and far: 0.01 at distance 5
    // moves a vertex by 0.05.
    glUniform1f(uOutlineWidth_, RenderSettings::outlineWidth);
    glUniform4fv(uOutlineColor_, 1, glm::value_ptr(RenderSettings::outlineColor));
    for (const Draw& d : outlineDraws_) {
        BindInstances(d.gpu->vao, instanceBuffer_, d.firstInstance * sizeof(MeshInstance));
        glDrawElementsInstanced(GL_TRIANGLES, d.gpu->indexCount, GL_UNSIGNED_INT, nullptr, d.count);
        ++stats_.drawCalls;
        stats_.triangles += d.gpu->indexCount / 3;
    }
    glUniform1f(uOutlineWidth_, 0.0f);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
}

void Renderer::Prepare(const Scene& scene, const RenderView& view) {
    // Stored first, because DropOccluded and BuildDraws read view_ and not the parameter.
    view_ = view;
    glm::vec3 lightDir = RenderSettings::defaultLightDirection;
    glm::vec3 lightColor = RenderSettings::defaultLightColor;
    // When the light found is disabled the defaults apply; no other light is looked for.
    if (const Light* sun = scene.FindObjectOfType<Light>(); sun && sun->enabled()) {
        lightDir = sun->transform().forward();
        lightColor = sun->color * sun->intensity;
    }
    // A zero vector cannot be normalised and would spread NaN through the lighting, so it is
    // replaced by light from straight above.
    lightDir = glm::length(lightDir) > 0.0f ? glm::normalize(lightDir) : glm::vec3(0, -1, 0);
    light_ = {lightDir, lightColor, RenderSettings::ambientLight};
    Collect(scene, view, light_);
    BuildDraws();
    prepared_ = true;
}

// After PrepareScene the arguments are not read: the lists and view_ from then are drawn. The flag
// is cleared at once, so another call without PrepareScene collects the scene again.
void Renderer::DrawScene(const Scene& scene, const RenderView& view) {
    if (!prepared_) Prepare(scene, view);
    prepared_ = false;
    sceneDrawn_ = true;
    // Everything this pass uploads goes first (see UploadBytes): instances, labels, then the baked
    // vertices and indices in DrawBaked.
    StreamBuffer(GL_ARRAY_BUFFER, instanceBuffer_, instanceCapacity_, instances_.data(),
                 instances_.size() * sizeof(MeshInstance));
    stats_.labels = labels_->Upload(worldTexts_, view_, textures_);

    // Uniform values belong to the program, so those set here still hold when the mesh program is
    // taken up again after the baked and label passes.
    glUseProgram(meshProgram_.id());
    glm::mat4 viewProj = view_.projection * view_.view;
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(uEye_, 1, glm::value_ptr(view_.eye));
    glUniform3fv(uLightDir_, 1, glm::value_ptr(light_.direction));
    glUniform3fv(uLightColor_, 1, glm::value_ptr(light_.color));
    glUniform3fv(uAmbient_, 1, glm::value_ptr(RenderSettings::ambientLight));
    glUniform1f(uOutlineWidth_, 0.0f);

    // Screen space keeps the world's handedness (left-handed view and projection), so a clockwise
    // front face stays clockwise in window coordinates.
    if (RenderSettings::cullBackFaces) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(bakedProgram_.id());
    glUniformMatrix4fv(uBakedViewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    DrawBaked();
    glUseProgram(meshProgram_.id());
    RunDraws(opaqueDraws_);
    // A software rasteriser starts on the opaque scene while the labels, see-through objects and the
    // UI are set up.
    if (flushEveryTriangles_ > 0) glFlush();

    // Labels sit on walls and doors; see-through previews drawn later blend over them. Signs can be
    // read (mirrored) from behind, so they are never culled.
    glDisable(GL_CULL_FACE);
    labels_->Draw(view_, stats_);
    if (RenderSettings::cullBackFaces) glEnable(GL_CULL_FACE);

    glUseProgram(meshProgram_.id());
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: a source alpha of 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still tested against the opaque depth, but do not write their own,
    // which would cut out surfaces drawn after them.
    glDepthMask(GL_FALSE);
    RunDraws(transparentDraws_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    // Comes after both passes, so see-through outlined objects have marked the stencil as well.
    DrawOutlines();
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    stats_.meshUploads = meshes_.uploadsThisFrame();
}

// The list is recognised by its address alone, so it must not change between this call and DrawUI.
// BeginFrame forgets it, which is why the upload has to follow BeginFrame.
void Renderer::UploadUI(const UIDrawList& list) {
    if (!hasFrame_) return;
    uploadedUIQuads_ = ui_->Upload(list, size_, textures_);
    uploadedUI_ = &list;
}

void Renderer::DrawUI(const UIDrawList& list) {
    if (!hasFrame_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    const glm::mat4 viewProj = view_.projection * view_.view;
    // Without a scene in this frame view_ may still be that of an earlier one, so no matrix is
    // passed.
    const glm::mat4* world = sceneDrawn_ ? &viewProj : nullptr;
    if (uploadedUI_ == &list) {
        ui_->DrawUploaded(textures_, stats_, world);
        // Added up, not set, so several lists drawn in one frame count together.
        stats_.uiQuads += uploadedUIQuads_;
    } else {
        stats_.uiQuads += ui_->Draw(list, size_, textures_, stats_, world);
    }
    // The upload serves one draw; drawing the same list again uploads it again.
    uploadedUI_ = nullptr;
}

// Does nothing for a frame that is already in the window. The scissor is turned off because it
// would also clip the blit.
void Renderer::Present(glm::ivec2 windowSize) {
    if (!hasFrame_ || frameInWindow_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // At equal size nearest filtering copies pixels exactly; linear smooths the result when the
    // sizes differ.
    const GLenum filter = windowSize == size_ ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT, filter);
    // Leaves the frame's own target bound, so later drawing does not land in the window's
    // framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
}

FrameImage Renderer::ReadFrame() const {
    FrameImage img;
    if (!hasFrame_) return img;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
    // The window's framebuffer has a back buffer and no colour attachments, the offscreen one the
    // reverse, so the source depends on where the frame went.
    glReadBuffer(frameInWindow_ ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // RGBA is the one read-back format every GL and GLES implementation must offer.
    std::vector<uint8_t> rgba(static_cast<size_t>(size_.x) * size_.y * 4);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    // OpenGL returns the bottom row first, while the image is kept top row first.
    FlipRows(rgba, size_.x, size_.y, 4);
    img.width = size_.x;
    img.height = size_.y;
    img.rgb.resize(static_cast<size_t>(size_.x) * size_.y * 3);
    // Drops the alpha byte of each pixel: pixel 1 is read from bytes 4 to 6 and written to bytes 3
    // to 5.
    for (size_t i = 0, n = static_cast<size_t>(size_.x) * size_.y; i < n; ++i)
        std::copy_n(&rgba[i * 4], 3, &img.rgb[i * 3]);
    return img;
}

}  // namespace eng
