/*
 * Keeps GL buffers and textures in step with meshes, font atlases and sprites, and supplies the
 * upload helpers. MeshCache builds vertices on the CPU, uploads them when a mesh's version
 * changes, and gives a renderer with blend shapes its own vertex buffer beside the mesh's shared
 * index buffer. TextureCache compares version, size and a sample value before uploading. Both
 * count frames in their end-of-frame call (Sweep, EndFrame) to free what lies idle. The
 * destructors delete GL objects, so the context must still be current then.
 */
#include "render/GpuResources.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/gfx/Mesh.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"

namespace eng {

namespace {

// Counted in Sweep calls: a result last used at frame 10 is freed when the counter reaches 311,
// about five seconds at 60 frames a second.
constexpr uint64_t kMorphIdleFrames = 300;
constexpr uint64_t kTextureIdleFrames = 300;

void SetVertexAttributes() {
    SetAttributes(sizeof(MeshVertex), {{0, 3, offsetof(MeshVertex, position)},
                                       {1, 3, offsetof(MeshVertex, normal)},
                                       {2, 4, offsetof(MeshVertex, color)}});
    // These advance once per instance. Their pointers are still unset here, so BindInstances must
    // run before a draw with this VAO.
    for (GLuint i = 3; i <= 8; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
}

GLuint MakeVao(GLuint vbo, GLuint ibo) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    SetVertexAttributes();
    // A VAO records the index buffer bound while it is itself bound, so this has to come before
    // the unbinding, or the VAO would have no indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBindVertexArray(0);
    return vao;
}

void Upload(GLuint vbo, const std::vector<MeshVertex>& v, GLenum usage) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    FillBuffer(GL_ARRAY_BUFFER, v.data(), v.size() * sizeof(MeshVertex), usage);
}

bool ShapeUsable(const BlendShape& s, size_t n) {
    return s.deltaPositions.size() == n && (s.deltaNormals.empty() || s.deltaNormals.size() == n);
}

// Light enough to run on every lookup: for 262144 bytes the step is 4096 and 64 bytes are read. A
// change between those bytes goes unseen, so a picture edited in place must also bump its version.
uint64_t SamplePixels(const uint8_t* p, size_t bytes) {
    // FNV-1a over up to 64 evenly spaced bytes.
    uint64_t h = 1469598103934665603ull;
    if (bytes == 0) return h;
    size_t step = std::max<size_t>(1, bytes / 64);
    for (size_t i = 0; i < bytes; i += step) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace

std::vector<MeshVertex> BuildVertices(const Mesh& mesh, const std::vector<float>& weights) {
    const size_t n = mesh.positions.size();
    std::vector<MeshVertex> out(n);
    const bool hasNormals = mesh.normals.size() == n;
    const bool hasColors = mesh.colors.size() == n;
    for (size_t i = 0; i < n; ++i) {
        out[i].position = mesh.positions[i];
        out[i].normal = hasNormals ? mesh.normals[i] : glm::vec3(0.0f);
        out[i].color = hasColors ? mesh.colors[i] : glm::vec4(1.0f);
    }
    // Weight 50 gives w = 0.5, so a delta of 0.2 moves the vertex by 0.1; shapes add up, and
    // weights are not clamped. This runs before normals are derived, so those follow the morphed
    // shape.
    for (size_t s = 0; s < mesh.blendShapes.size() && s < weights.size(); ++s) {
        const BlendShape& shape = mesh.blendShapes[s];
        const float w = weights[s] / 100.0f;
        if (w == 0.0f || !ShapeUsable(shape, n)) continue;
        for (size_t i = 0; i < n; ++i) out[i].position += shape.deltaPositions[i] * w;
        if (hasNormals && !shape.deltaNormals.empty())
            for (size_t i = 0; i < n; ++i) out[i].normal += shape.deltaNormals[i] * w;
    }
    if (!hasNormals) {
        // Area-weighted face normals summed per vertex; the shader normalises.
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            // The indices may be unchecked here, and a bad one would write outside `out`. A vertex
            // that no triangle uses keeps a zero normal.
            if (a >= n || b >= n || c >= n) continue;
            // Left-handed world with clockwise front faces: cross(b - a, c - a) points outwards.
            glm::vec3 fn = glm::cross(out[b].position - out[a].position, out[c].position - out[a].position);
            out[a].normal += fn;
            out[b].normal += fn;
            out[c].normal += fn;
        }
    }
    return out;
}

bool IndicesValid(const Mesh& mesh) {
    const size_t n = mesh.positions.size();
    return std::all_of(mesh.indices.begin(), mesh.indices.end(), [n](uint32_t i) { return i < n; });
}

void BindInstances(GLuint vao, GLuint instanceBuffer, size_t byteOffset) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(MeshInstance);
    // Six vec4s of 16 bytes: attributes 3 to 6 are the matrix columns, 7 the colour, 8 the params.
    // Starting at instance 10 means a byteOffset of 10 * 96 = 960. The VAO stays bound for the
    // draw.
    for (GLuint i = 0; i < 6; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(byteOffset + 16 * i));
}

void StreamBuffer(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(target, buffer);
    // Growth at least doubles: from 1000 bytes, a need of 1200 gives 2000 and one of 5000 gives
    // 5000. The whole capacity is allocated anew on each call, so what lies beyond the data is
    // undefined.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    UploadBytes(target, 0, data, bytes);
}

void UploadBytes(GLenum target, size_t offset, const void* data, size_t bytes) {
    // Mesa's GL thread copies a small upload into its queue and goes on; a large one makes the caller
    // wait until the driver has done all earlier work. So large uploads go in small pieces (and the
    // renderer makes them before its long draws, while the queue is short).
    constexpr size_t kPiece = 4096;
    const auto* p = static_cast<const uint8_t*>(data);
    while (bytes > 0) {
        const size_t n = std::min(bytes, kPiece);
        glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(n), p);
        offset += n;
        p += n;
        bytes -= n;
    }
}

void FillBuffer(GLenum target, const void* data, size_t bytes, GLenum usage) {
    glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, usage);
    UploadBytes(target, 0, data, bytes);
}

void CreateVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo, GLsizei stride,
                       std::initializer_list<VertexAttribute> attributes) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    SetAttributes(stride, attributes);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBindVertexArray(0);
}

void SetAttributes(GLsizei stride, std::initializer_list<VertexAttribute> attributes) {
    for (const VertexAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, a.type, a.normalized, stride,
                              reinterpret_cast<void*>(a.offset));
    }
}

QuadStream::~QuadStream() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
}

void QuadStream::Init(GLsizei stride, std::initializer_list<VertexAttribute> attributes) {
    stride_ = stride;
    CreateVertexArray(vao_, vbo_, ibo_, stride, attributes);
}

void QuadStream::Upload(const void* vertices, size_t quads) {
    glBindVertexArray(vao_);
    // Indices depend only on the quad count, so they are rebuilt just when it outgrows the buffer:
    // 10 quads after 8 make room for 16. Quad 2 owns vertices 8 to 11 and becomes 8, 9, 10 and 8,
    // 10, 11, so its corners must go round the outline.
    if (quads > indexQuads_) {
        indexQuads_ = std::max(quads, indexQuads_ * 2);
        std::vector<uint32_t> idx(indexQuads_ * 6);
        for (size_t i = 0; i < indexQuads_; ++i) {
            const uint32_t b = static_cast<uint32_t>(i * 4);
            const uint32_t q[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            std::copy(q, q + 6, &idx[i * 6]);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
    }
    StreamBuffer(GL_ARRAY_BUFFER, vbo_, vboBytes_, vertices, quads * 4 * static_cast<size_t>(stride_));
}

void QuadStream::Draw(size_t first, size_t count) const {
    // With first 3 and count 2 this reads 12 indices from byte 3 * 6 * 4 = 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * 6 * sizeof(uint32_t)));
}

// Zeroes the names too, so a repeated call deletes nothing and a later use makes new objects.
// Morph entries pass false, as their ibo belongs to the mesh entry.
void MeshCache::Free(GpuMesh& g, bool ownsIbo) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (ownsIbo && g.ibo) glDeleteBuffers(1, &g.ibo);
    g = GpuMesh{};
}

// The returned pointer holds until Sweep or Clear drops the entry, since unordered_map does not
// move its elements, but what it points at changes when the mesh is uploaded again.
const GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    MeshEntry& e = meshes_[mesh.get()];
    const bool same = e.owner.lock() == mesh;
    if (same && e.version == mesh->version) return e.drawable ? &e.gpu : nullptr;

    // New mesh, changed mesh, or a new mesh at the address of a dead one.
    e.owner = mesh;
    // Recorded before the check, so an undrawable mesh is remembered: it gives nullptr at once,
    // with no second warning, until its version changes.
    e.version = mesh->version;
    e.drawable = !mesh->indices.empty() && mesh->indices.size() % 3 == 0 && IndicesValid(*mesh);
    if (!e.drawable) {
        if (!mesh->indices.empty())
            spdlog::warn("mesh '{}' has indices that name no vertex; it is not drawn", mesh->name);
        Free(e.gpu, true);
        return nullptr;
    }
    if (!e.gpu.vbo) glGenBuffers(1, &e.gpu.vbo);
    if (!e.gpu.ibo) glGenBuffers(1, &e.gpu.ibo);
    Upload(e.gpu.vbo, BuildVertices(*mesh, {}), GL_STATIC_DRAW);
    if (!e.gpu.vao) e.gpu.vao = MakeVao(e.gpu.vbo, e.gpu.ibo);
    // An existing VAO stays valid because its buffers keep their names. VAO 0 comes first, as
    // binding an index buffer would otherwise alter whichever VAO was bound.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gpu.ibo);
    FillBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indices.data(), mesh->indices.size() * sizeof(uint32_t),
               GL_STATIC_DRAW);
    e.gpu.indexCount = static_cast<GLsizei>(mesh->indices.size());
    e.gpu.vertexCount = static_cast<GLsizei>(mesh->positions.size());
    ++uploads_;
    return &e.gpu;
}

const GpuMesh* MeshCache::Morphed(const MeshRenderer& r) {
    // Brings the mesh and its index buffer up to date first. Blend shapes move vertices and leave
    // the triangles alone, so the indices can be shared.
    const GpuMesh* base = Get(r.mesh);
    if (!base) return nullptr;
    MorphEntry& m = morphs_[ObjectKey(r.instanceId())];
    m.lastFrame = frame_;
    const bool sameMesh = m.mesh.lock() == r.mesh;
    if (sameMesh && m.meshVersion == r.mesh->version && m.weights == r.blendShapeWeights() && m.gpu.vao &&
        m.gpu.ibo == base->ibo)
        return &m.gpu;

    m.renderer = r.instanceId();
    m.mesh = r.mesh;
    m.meshVersion = r.mesh->version;
    m.weights = r.blendShapeWeights();
    if (!m.gpu.vbo) glGenBuffers(1, &m.gpu.vbo);
    Upload(m.gpu.vbo, BuildVertices(*r.mesh, m.weights), GL_DYNAMIC_DRAW);
    // The old index buffer is recorded in the VAO, so another one needs a new VAO; the vertex
    // buffer is kept.
    if (m.gpu.ibo != base->ibo && m.gpu.vao) {
        glDeleteVertexArrays(1, &m.gpu.vao);
        m.gpu.vao = 0;
    }
    if (!m.gpu.vao) m.gpu.vao = MakeVao(m.gpu.vbo, base->ibo);
    m.gpu.ibo = base->ibo;
    m.gpu.indexCount = base->indexCount;
    m.gpu.vertexCount = base->vertexCount;
    ++uploads_;
    return &m.gpu;
}

// Meant to run once a frame: it advances the clock for idle results and restarts the upload count.
// When a mesh dies, its morphs go in the same pass as the index buffer they borrow.
void MeshCache::Sweep() {
    ++frame_;
    uploads_ = 0;
    for (auto it = morphs_.begin(); it != morphs_.end();) {
        MorphEntry& m = it->second;
        bool dead = !ObjectRegistry::Lookup(m.renderer) || m.mesh.expired() ||
                    frame_ - m.lastFrame > kMorphIdleFrames;
        if (dead) {
            Free(m.gpu, false);
            it = morphs_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            Free(it->second.gpu, true);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Clear() {
    for (auto& [k, m] : morphs_) Free(m.gpu, false);
    for (auto& [k, e] : meshes_) Free(e.gpu, true);
    morphs_.clear();
    meshes_.clear();
}

// `sample` is a pixel hash, a paint identity or 0, depending on the caller. Only a hit refreshes
// lastFrame, and a miss creates no entry.
GLuint TextureCache::Current(const void* key, int w, int h, uint64_t version, uint64_t sample) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return 0;
    Entry& e = it->second;
    if (!e.texture || e.version != version || e.width != w || e.height != h || e.sample != sample) return 0;
    e.lastFrame = frame_;
    return e.texture;
}

GLuint TextureCache::Fetch(const void* key, int w, int h, uint64_t version, uint64_t sample,
                           bool singleChannel, const uint8_t* pixels) {
    if (GLuint t = Current(key, w, h, version, sample)) return t;
    Entry& e = entries_[key];
    e.lastFrame = frame_;
    const bool resize = !e.texture || e.width != w || e.height != h;
    if (!e.texture) {
        glGenTextures(1, &e.texture);
        glBindTexture(GL_TEXTURE_2D, e.texture);
        // GL's default minifying filter needs mipmaps, and with level 0 alone the texture would be
        // incomplete. Clamping stops linear filtering from mixing in the opposite edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, e.texture);
    // Rows are tightly packed; with GL's default alignment of 4, a one-channel atlas 5 pixels wide
    // would be read as 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = singleChannel ? GL_RED : GL_RGBA;
    if (resize)
        glTexImage2D(GL_TEXTURE_2D, 0, singleChannel ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE,
                     pixels);
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, GL_UNSIGNED_BYTE, pixels);
    e.version = version;
    e.width = w;
    e.height = h;
    e.sample = sample;
    return e.texture;
}

GLuint TextureCache::Atlas(const FontAtlas& a) {
    // Too few pixels for the stated size would make the upload read past the array; such an atlas
    // gets the white texture, so there is still one to bind.
    if (a.width <= 0 || a.height <= 0 || a.pixels.size() < size_t(a.width) * a.height) return White();
    // The atlas only grows and bumps its version on every change, so no pixel sample is needed.
    return Fetch(&a, a.width, a.height, a.version, 0, true, a.pixels.data());
}

GLuint TextureCache::SpriteTexture(Sprite& s) {
    if (!s.valid()) return 0;
    if (s.paintIdentity() == 0)
        return Fetch(&s, s.storedWidth(), s.storedHeight(), s.version,
                     SamplePixels(s.pixels.data(), s.pixels.size()), false, s.pixels.data());
    // A painted picture is told apart by its identity, so it needs no pixels while its texture lasts;
    // they are painted for an upload and let go after it (the driver keeps its own copy).
    if (GLuint t = Current(&s, s.storedWidth(), s.storedHeight(), s.version, s.paintIdentity())) return t;
    s.EnsurePixels();
    const GLuint texture =
        Fetch(&s, s.storedWidth(), s.storedHeight(), s.version, s.paintIdentity(), false, s.pixels.data());
    s.ReleasePixels();
    return texture;
}

// Kept outside entries_, so EndFrame never frees it; it lasts until Clear, after which the next
// call makes it again.
GLuint TextureCache::White() {
    if (!white_) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

void TextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Texture names handed out earlier die here, so callers should fetch them each frame,
        // which also keeps the entry in use.
        if (frame_ - it->second.lastFrame > kTextureIdleFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::Clear() {
    for (auto& [k, e] : entries_) glDeleteTextures(1, &e.texture);
    entries_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

}  // namespace eng
