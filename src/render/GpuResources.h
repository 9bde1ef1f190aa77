#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace eng {

struct Mesh;
class MeshRenderer;
struct FontAtlas;
struct Sprite;

// Interleaved vertex as the mesh shader reads it.
struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec4 color;
};

// Per-instance data of the mesh shader: model matrix, material colour, x = unlit.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 params;
};

// Vertices of `mesh` with the blend shapes applied at `weights` (0..100 each; missing weights are 0).
// Normals are filled in from the triangles when the mesh has none; colours default to white. Shapes
// whose delta arrays do not match the vertex count are ignored.
std::vector<MeshVertex> BuildVertices(const Mesh& mesh, const std::vector<float>& weights);
// Whether every index names a vertex (a bad index would make the GPU read past the buffer).
bool IndicesValid(const Mesh& mesh);

// One mesh on the GPU. The VAO reads attributes 0-2 from the vertex buffer and 3-8 (per instance) from
// whatever buffer BindInstances points at.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    GLsizei vertexCount = 0;
};
void BindInstances(GLuint vao, GLuint instanceBuffer, size_t byteOffset);

// Replaces a streaming vertex buffer's contents, orphaning the old storage so the driver need not wait
// for the previous frame's draws; `capacity` tracks its size in bytes.
void StreamBuffer(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes);
// glBufferSubData on the bound buffer of `target`, in the pieces that keep a threaded driver running.
void UploadBytes(GLenum target, size_t offset, const void* data, size_t bytes);
// glBufferData of exactly `bytes` on the bound buffer of `target`, the data sent as UploadBytes does.
void FillBuffer(GLenum target, const void* data, size_t bytes, GLenum usage);

// Float vertex attributes read from the bound GL_ARRAY_BUFFER.
struct VertexAttribute {
    GLuint location;
    GLint components;
    size_t offset;
    GLenum type = GL_FLOAT;  // or e.g. GL_UNSIGNED_BYTE with `normalized` for packed colours
    GLboolean normalized = GL_FALSE;
};
void SetAttributes(GLsizei stride, std::initializer_list<VertexAttribute> attributes);
// Makes a VAO with a new vertex buffer (read by `attributes`) and a new index buffer; leaves no VAO bound.
void CreateVertexArray(GLuint& vao, GLuint& vbo, GLuint& ibo, GLsizei stride,
                       std::initializer_list<VertexAttribute> attributes);

// Quads rebuilt every frame (UI, labels): a VAO with a streaming vertex buffer and an index buffer that
// turns every 4 vertices into two triangles.
class QuadStream {
public:
    QuadStream() = default;
    ~QuadStream();
    QuadStream(const QuadStream&) = delete;
    QuadStream& operator=(const QuadStream&) = delete;

    void Init(GLsizei stride, std::initializer_list<VertexAttribute> attributes);
    // Binds the VAO and uploads `quads` quads (4 vertices of `stride` bytes each).
    void Upload(const void* vertices, size_t quads);
    // Binds the VAO (Upload does too).
    void Bind() const { glBindVertexArray(vao_); }
    // Draws quads [first, first + count) of the last upload; the VAO must be bound.
    void Draw(size_t first, size_t count) const;

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei stride_ = 0;
    size_t indexQuads_ = 0;
    size_t vboBytes_ = 0;
};

inline uint64_t ObjectKey(ObjectId id) {
    return (uint64_t(id.index) << 32) | id.gen;
}

// Uploaded meshes keyed by Mesh pointer; re-uploaded when the mesh's version changes, freed once the
// mesh itself is gone (the cache holds only a weak reference). Blend-shape results live per renderer.
class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache() { Clear(); }
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // nullptr for a mesh that cannot be drawn (no triangles or bad indices).
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    // The renderer's mesh with its current blend weights; recomputed only when weights or mesh change.
    const GpuMesh* Morphed(const MeshRenderer& renderer);
    // Frees entries whose mesh or renderer died, and blend results unused for a while.
    void Sweep();
    void Clear();

    size_t meshCount() const { return meshes_.size(); }
    size_t morphCount() const { return morphs_.size(); }
    int uploadsThisFrame() const { return uploads_; }

private:
    struct MeshEntry {
        std::weak_ptr<Mesh> owner;
        uint64_t version = 0;
        bool drawable = false;
        GpuMesh gpu;
    };
    struct MorphEntry {
        ObjectId renderer;
        std::weak_ptr<Mesh> mesh;
        uint64_t meshVersion = 0;
        std::vector<float> weights;
        uint64_t lastFrame = 0;
        GpuMesh gpu;  // own vbo and vao; ibo borrowed from the mesh entry
    };
    static void Free(GpuMesh& g, bool ownsIbo);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<uint64_t, MorphEntry> morphs_;
    uint64_t frame_ = 0;
    int uploads_ = 0;
};

// Textures of the UI and labels, keyed by the atlas or sprite they come from and re-uploaded when its
// version (or size) changes. Entries not used for a few seconds are freed, because a sprite gives the
// renderer no way to learn it died.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache() { Clear(); }
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint Atlas(const FontAtlas& atlas);
    GLuint SpriteTexture(Sprite& sprite);  // 0 for an invalid sprite; may paint or let go its pixels
    GLuint White();
    void EndFrame();
    void Clear();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        GLuint texture = 0;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        uint64_t sample = 0;  // a few pixels, to notice a new picture at a reused address
        uint64_t lastFrame = 0;
    };
    // The texture made for `key` when it still shows this picture, else 0.
    GLuint Current(const void* key, int w, int h, uint64_t version, uint64_t sample);
    GLuint Fetch(const void* key, int w, int h, uint64_t version, uint64_t sample, bool singleChannel,
                 const uint8_t* pixels);

    std::unordered_map<const void*, Entry> entries_;
    GLuint white_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace eng
