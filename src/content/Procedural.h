#pragma once
// Procedural low-poly meshes: boxes, cylinders, spheres, planes, wedges, stairs, composites merged into one
// mesh with per-vertex colours, and blend-shape pairs. Flat shaded: every face has its own vertices.
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include "content/Json.h"

#include "engine/gfx/Mesh.h"

namespace content {

class ReadContext;

class MeshBuilder {
public:
    // All shapes are added through `xf` (object space of the mesh being built).
    void Box(const glm::mat4& xf, const glm::vec3& size, const glm::vec4& color);
    void Cylinder(const glm::mat4& xf, float radius, float height, int segments, const glm::vec4& color);
    void Sphere(const glm::mat4& xf, float radius, int segments, const glm::vec4& color);
    void Plane(const glm::mat4& xf, const glm::vec2& size, const glm::vec4& color);
    void Wedge(const glm::mat4& xf, const glm::vec3& size, const glm::vec4& color);
    void Stairs(const glm::mat4& xf, const glm::vec3& size, int steps, const glm::vec4& color);
    void Quad(const glm::mat4& xf, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
              const glm::vec3& d, const glm::vec4& color);
    void Triangle(const glm::mat4& xf, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                  const glm::vec4& color);

    size_t vertexCount() const { return mesh_.positions.size(); }
    eng::Mesh& mesh() { return mesh_; }
    eng::MeshRef Finish(std::string name);

private:
    eng::Mesh mesh_;
};

// Looks up a named mesh description ("@door"); null when there is none.
using MeshLookup = std::function<const Json*(const std::string& name)>;

// Builds a mesh from its data description (docs/data-format.md). Errors go to `ctx`; null on error.
eng::MeshRef BuildMesh(const Json& description, ReadContext& ctx, const MeshLookup& lookup);

glm::mat4 ComposeTransform(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale);

}  // namespace content
