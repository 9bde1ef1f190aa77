/*
 * Turns JSON mesh descriptions into flat-shaded meshes. BuildMesh resolves the outer description;
 * ShapeReader::Shape then walks it recursively, checks the keys and calls the MeshBuilder method
 * for the shape with a transform multiplied down from its parents. All shapes end in Quad or
 * Triangle, the two places that append vertices, so positions, normals and colours keep equal
 * lengths. Blends are handled in BuildMesh alone, which builds base and targets apart and stores
 * per-vertex differences. The first error goes to the ReadContext and ends the build with null.
 */
#include "content/Procedural.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "content/Registry.h"
#include "engine/core/Transform.h"

namespace content {

namespace {

constexpr float kPi = 3.14159265358979f;

glm::vec3 Apply(const glm::mat4& m, const glm::vec3& p) {
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

}  // namespace

// Builds translation * rotation * scale, so a point is scaled first, then turned, then moved. With
// scale 2, no rotation and position (1, 0, 0), the point (1, 0, 0) lands on (3, 0, 0).
glm::mat4 ComposeTransform(const glm::vec3& position, const glm::vec3& eulerDegrees, const glm::vec3& scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(eng::QuatFromEuler(eulerDegrees));
    return glm::scale(m, scale);
}

void MeshBuilder::Triangle(const glm::mat4& xf, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                           const glm::vec4& color) {
    const glm::vec3 pa = Apply(xf, a), pb = Apply(xf, b), pc = Apply(xf, c);
    // Taken from the transformed corners, so a non-uniform scale needs no inverse-transpose matrix
    // for the normals.
    glm::vec3 n = glm::cross(pb - pa, pc - pa);
    const float len = glm::length(n);
    // A collapsed face, say from a zero scale, gets an up normal; dividing by its zero length
    // would put NaN into the mesh.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    const uint32_t base = uint32_t(mesh_.positions.size());
    for (const glm::vec3& p : {pa, pb, pc}) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.colors.push_back(color);
    }
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

// Corners in order around the face; the front side is the one from which they run clockwise in this
// left-handed world (so the normal is cross(b - a, c - a)).
void MeshBuilder::Quad(const glm::mat4& xf, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                       const glm::vec3& d, const glm::vec4& color) {
    const glm::vec3 pa = Apply(xf, a), pb = Apply(xf, b), pc = Apply(xf, c), pd = Apply(xf, d);
    // Only a, b and c give the normal, so d has to lie in their plane for it to fit the whole
    // face.
    glm::vec3 n = glm::cross(pb - pa, pc - pa);
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    const uint32_t base = uint32_t(mesh_.positions.size());
    for (const glm::vec3& p : {pa, pb, pc, pd}) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.colors.push_back(color);
    }
    // Both triangles start at a and share the diagonal a-c, which keeps their winding equal. With
    // base 8 the indices are 8, 9, 10 and 8, 10, 11.
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void MeshBuilder::Box(const glm::mat4& xf, const glm::vec3& size, const glm::vec4& color) {
    const glm::vec3 h = size * 0.5f;
    // Corner k: bit 0 -> +x, bit 1 -> +y, bit 2 -> +z.
    auto v = [&](int k) {
        return glm::vec3((k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z);
    };
    // Each face lists its corners so that the normal points out of the box. Here b - a is along +y
    // and c - a along +y and +z, whose cross product is +x. Reversing the corners would turn the
    // face inwards.
    Quad(xf, v(1), v(3), v(7), v(5), color);  // +x
    Quad(xf, v(4), v(6), v(2), v(0), color);  // -x
    Quad(xf, v(2), v(6), v(7), v(3), color);  // +y
    Quad(xf, v(0), v(1), v(5), v(4), color);  // -y
    Quad(xf, v(5), v(7), v(6), v(4), color);  // +z
    Quad(xf, v(0), v(2), v(3), v(1), color);  // -z
}

// The axis is y, with the middle at the origin of xf. Each segment adds a side quad and two cap
// triangles, 4 + 3 + 3 = 10 vertices, so 12 segments make 120. Two cylinders can only be blended
// with equal segment counts.
void MeshBuilder::Cylinder(const glm::mat4& xf, float radius, float height, int segments,
                           const glm::vec4& color) {
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    auto at = [&](int i, float y) {
        const float a = 2.0f * kPi * float(i) / float(segments);
        return glm::vec3(std::cos(a) * radius, y, std::sin(a) * radius);
    };
    for (int i = 0; i < segments; ++i) {
        const glm::vec3 a0 = at(i, y0), a1 = at(i + 1, y0), b0 = at(i, y1), b1 = at(i + 1, y1);
        Quad(xf, a0, b0, b1, a1, color);
        // The caps take the rim points in opposite orders, b1 before b0 on top and a0 before a1
        // below, so one faces up and the other down.
        Triangle(xf, glm::vec3(0, y1, 0), b1, b0, color);
        Triangle(xf, glm::vec3(0, y0, 0), a0, a1, color);
    }
}

// Rows run from the +y pole at ring 0 down to the -y pole. Ten segments give 5 rows of 36 degrees:
// triangles in the first and last, quads in the three between.
void MeshBuilder::Sphere(const glm::mat4& xf, float radius, int segments, const glm::vec4& color) {
    // At least two, because the first and last rows are built differently and a single row would
    // run from pole to pole.
    const int rings = std::max(2, segments / 2);
    auto at = [&](int ring, int seg) {
        const float th = kPi * float(ring) / float(rings);
        const float ph = 2.0f * kPi * float(seg) / float(segments);
        return glm::vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)) * radius;
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const glm::vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // In the top row a and b are both the pole. A quad there would take its normal from a
            // zero edge and get the up fallback, so b is left out. In the bottom row c and d meet,
            // and c is left out.
            if (r == 0)
                Triangle(xf, a, c, d, color);
            else if (r == rings - 1)
                Triangle(xf, a, b, d, color);
            else
                Quad(xf, a, b, c, d, color);
        }
}

void MeshBuilder::Plane(const glm::mat4& xf, const glm::vec2& size, const glm::vec4& color) {
    const float x = size.x * 0.5f, z = size.y * 0.5f;
    Quad(xf, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, color);
}

// A ramp rising from the bottom edge at -z to the top edge at +z; three quads and two triangles
// give 18 vertices.
void MeshBuilder::Wedge(const glm::mat4& xf, const glm::vec3& size, const glm::vec4& color) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 a{-h.x, -h.y, -h.z}, b{h.x, -h.y, -h.z}, c{h.x, -h.y, h.z}, d{-h.x, -h.y, h.z};
    const glm::vec3 e{-h.x, h.y, h.z}, f{h.x, h.y, h.z};
    Quad(xf, a, b, c, d, color);  // bottom
    Quad(xf, a, e, f, b, color);  // slope
    Quad(xf, d, c, f, e, color);  // back
    Triangle(xf, a, d, e, color);
    Triangle(xf, b, f, c, color);
}

// Climbs towards +z like the wedge. Each step is a whole box from the floor up to its tread and
// from its front to the very back, so the boxes overlap. steps must not be 0; ShapeReader admits 1
// to 64.
void MeshBuilder::Stairs(const glm::mat4& xf, const glm::vec3& size, int steps, const glm::vec4& color) {
    const float stepH = size.y / float(steps), stepD = size.z / float(steps);
    for (int i = 0; i < steps; ++i) {
        const float top = stepH * float(i + 1);
        const float zStart = -size.z * 0.5f + stepD * float(i);
        const glm::vec3 sz{size.x, top, size.z * 0.5f - zStart};
        // With size (1, 2, 4) and 4 steps, step i = 1 has top 1 and zStart -1. Its box is 3 deep
        // around (0, -0.5, 0.5), spanning y -1 to 0 and z -1 to 2.
        const glm::vec3 centre{0, -size.y * 0.5f + top * 0.5f, zStart + sz.z * 0.5f};
        Box(xf * glm::translate(glm::mat4(1.0f), centre), sz, color);
    }
}

eng::MeshRef MeshBuilder::Finish(std::string name) {
    auto m = std::make_shared<eng::Mesh>(std::move(mesh_));
    m->name = std::move(name);
    // The lists grew by doubling; a scene's meshes stay for its whole run, so they keep only what they use.
    m->positions.shrink_to_fit();
    m->normals.shrink_to_fit();
    m->colors.shrink_to_fit();
    m->indices.shrink_to_fit();
    m->RecalculateBounds();
    // The move above leaves mesh_ in no promised state; an empty mesh lets the builder start
    // again.
    mesh_ = {};
    return m;
}

namespace {

struct ShapeReader {
    ReadContext& ctx;
    const MeshLookup& lookup;
    int depth = 0;

    bool Number(const Json& j, const char* key, float& out, float def, bool required) {
        if (!j.contains(key)) {
            if (required) return ctx.Fail(std::string("missing \"") + key + "\"");
            out = def;
            return true;
        }
        FieldScope s(ctx, key);
        return ReadFloat(out, j[key], ctx);
    }
    // A missing optional key leaves out untouched, so callers set the default first; Number and
    // Int write theirs themselves.
    bool Vec3(const Json& j, const char* key, glm::vec3& out, bool required) {
        if (!j.contains(key)) return required ? ctx.Fail(std::string("missing \"") + key + "\"") : true;
        FieldScope s(ctx, key);
        if (std::string(key) == "scale" && j[key].is_number()) {
            out = glm::vec3(j[key].get<float>());
            return true;
        }
        return ReadVec(&out.x, 3, j[key], ctx, false);
    }
    bool Int(const Json& j, const char* key, int& out, int def, int lo, int hi) {
        if (!j.contains(key)) {
            out = def;
            return true;
        }
        FieldScope s(ctx, key);
        int32_t v = 0;
        if (!ReadInt(v, j[key], ctx)) return false;
        if (v < lo || v > hi) return ctx.Fail("expected " + std::to_string(lo) + " to " + std::to_string(hi));
        out = v;
        return true;
    }

    // Follows one reference: "@door" asks lookup for "door", and a lone "@" is refused. The result
    // points into the caller's JSON or lookup's, which must outlive the reading of the shape.
    const Json* Resolve(const Json& j) {
        if (!j.is_string()) return &j;
        const std::string& s = j.get_ref<const std::string&>();
        if (s.size() < 2 || s[0] != '@') {
            ctx.Fail("expected a mesh description or \"@name\"");
            return nullptr;
        }
        const Json* found = lookup ? lookup(s.substr(1)) : nullptr;
        if (!found) ctx.Fail("no mesh named \"" + s.substr(1) + "\"");
        return found;
    }

    bool Shape(MeshBuilder& b, const Json& jIn, const glm::mat4& parent) {
        // The outermost shape is level 1, so 16 levels pass and the 17th fails. Without a limit, a
        // named mesh listing itself among its parts would recurse until the stack ran out.
        if (++depth > 16) return ctx.Fail("meshes nested too deeply (or a named mesh refers to itself)");
        // Undoes the count on every later return, so siblings do not add up: a list of 100 boxes
        // stays at level 2.
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth};
        const Json* jp = Resolve(jIn);
        if (!jp) return false;
        const Json& j = *jp;
        if (!j.is_object()) return ctx.Fail("expected a mesh description");
        if (!j.contains("shape") || !j["shape"].is_string()) return ctx.Fail("missing \"shape\"");
        const std::string shape = j["shape"].get<std::string>();

        static const char* kCommon[] = {"shape", "color", "position", "rotation", "scale", "name"};
        // Called in each branch because the extra keys differ by shape. A misspelt "raduis" is
        // thus an error and not a silent default.
        auto allowed = [&](std::initializer_list<const char*> extra) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                bool ok = false;
                for (const char* k : kCommon) ok = ok || it.key() == k;
                for (const char* k : extra) ok = ok || it.key() == k;
                if (!ok) return ctx.Fail("unknown key \"" + it.key() + "\" for shape " + shape);
            }
            return true;
        };

        // White unless given. A parts list hands its transform to its children, but not its
        // colour.
        glm::vec4 color{1.0f};
        if (j.contains("color")) {
            FieldScope s(ctx, "color");
            if (!ReadVec(&color.x, 4, j["color"], ctx, true)) return false;
        }
        glm::vec3 pos{0.0f}, rot{0.0f}, scl{1.0f};
        if (!Vec3(j, "position", pos, false) || !Vec3(j, "rotation", rot, false) ||
            !Vec3(j, "scale", scl, false))
            return false;
        // The parent goes on the left so that the local transform acts first. Without rotation or
        // scale, a box at (0, 0.5, 0) in a parts list at (0, 1, 0) sits at (0, 1.5, 0).
        const glm::mat4 xf = parent * ComposeTransform(pos, rot, scl);

        if (shape == "box") {
            glm::vec3 size{1.0f};
            if (!allowed({"size"}) || !Vec3(j, "size", size, false)) return false;
            b.Box(xf, size, color);
        } else if (shape == "cylinder") {
            float r = 0.5f, h = 1.0f;
            int seg = 12;
            if (!allowed({"radius", "height", "segments"}) || !Number(j, "radius", r, 0.5f, false) ||
                !Number(j, "height", h, 1.0f, false) || !Int(j, "segments", seg, 12, 3, 64))
                return false;
            b.Cylinder(xf, r, h, seg, color);
        } else if (shape == "sphere") {
            float r = 0.5f;
            int seg = 10;
            if (!allowed({"radius", "segments"}) || !Number(j, "radius", r, 0.5f, false) ||
                !Int(j, "segments", seg, 10, 4, 48))
                return false;
            b.Sphere(xf, r, seg, color);
        } else if (shape == "plane") {
            glm::vec2 size{1.0f};
            if (!allowed({"size"})) return false;
            if (j.contains("size")) {
                FieldScope s(ctx, "size");
                if (!ReadVec(&size.x, 2, j["size"], ctx, false)) return false;
            }
            b.Plane(xf, size, color);
        } else if (shape == "wedge") {
            glm::vec3 size{1.0f};
            if (!allowed({"size"}) || !Vec3(j, "size", size, false)) return false;
            b.Wedge(xf, size, color);
        } else if (shape == "stairs") {
            glm::vec3 size{1.0f};
            int steps = 8;
            if (!allowed({"size", "steps"}) || !Vec3(j, "size", size, false) ||
                !Int(j, "steps", steps, 8, 1, 64))
                return false;
            b.Stairs(xf, size, steps, color);
        } else if (shape == "parts") {
            if (!allowed({"parts"})) return false;
            if (!j.contains("parts") || !j["parts"].is_array()) return ctx.Fail("\"parts\" must be a list");
            const auto& parts = j["parts"];
            for (size_t i = 0; i < parts.size(); ++i) {
                FieldScope s(ctx, "parts[" + std::to_string(i) + "]");
                if (!Shape(b, parts[i], xf)) return false;
            }
        } else if (shape == "blend") {
            // Blend deltas refer to the vertices of a whole mesh, so BuildMesh takes a blend
            // itself before it would call Shape.
            return ctx.Fail("a blend pair must be the outermost shape of a mesh");
        } else {
            return ctx.Fail("unknown shape \"" + shape + "\"");
        }
        return true;
    }
};

}  // namespace

eng::MeshRef BuildMesh(const Json& description, ReadContext& ctx, const MeshLookup& lookup) {
    ShapeReader r{ctx, lookup};
    const Json* jp = r.Resolve(description);
    if (!jp) return nullptr;
    const Json& j = *jp;
    // The description's own name wins; otherwise a reference gives its text with the @ kept, and
    // an inline mesh becomes "mesh".
    std::string name = j.is_object() && j.contains("name") && j["name"].is_string()
                           ? j["name"].get<std::string>()
                       : description.is_string() ? description.get<std::string>()
                                                 : "mesh";
    MeshBuilder base;
    if (j.is_object() && j.value("shape", "") == "blend") {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "shape" && it.key() != "base" && it.key() != "shapes" && it.key() != "name") {
                ctx.Fail("unknown key \"" + it.key() + "\" for shape blend");
                return nullptr;
            }
        if (!j.contains("base")) {
            ctx.Fail("missing \"base\"");
            return nullptr;
        }
        {
            FieldScope s(ctx, "base");
            if (!r.Shape(base, j["base"], glm::mat4(1.0f))) return nullptr;
        }
        if (!j.contains("shapes") || !j["shapes"].is_array() || j["shapes"].empty()) {
            ctx.Fail("\"shapes\" must be a non-empty list");
            return nullptr;
        }
        const auto& shapes = j["shapes"];
        for (size_t i = 0; i < shapes.size(); ++i) {
            FieldScope s(ctx, "shapes[" + std::to_string(i) + "]");
            const auto& sj = shapes[i];
            if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string() ||
                !sj.contains("target")) {
                ctx.Fail("expected {\"name\": ..., \"target\": shape}");
                return nullptr;
            }
            MeshBuilder target;
            if (!r.Shape(target, sj["target"], glm::mat4(1.0f))) return nullptr;
            // Vertices are paired by index, so the counts must agree: a box (24) cannot turn into
            // a wedge (18), but two boxes of different size can blend. Equal counts alone do not
            // show that the vertex order matches.
            if (target.vertexCount() != base.vertexCount()) {
                ctx.Fail("target has " + std::to_string(target.vertexCount()) + " vertices, base has " +
                         std::to_string(base.vertexCount()));
                return nullptr;
            }
            eng::BlendShape bs;
            bs.name = sj["name"].get<std::string>();
            const eng::Mesh& tm = target.mesh();
            const eng::Mesh& bm = base.mesh();
            bs.deltaPositions.resize(bm.positions.size());
            bs.deltaNormals.resize(bm.positions.size());
            // Base plus delta gives the target again. The target's colours and indices are
            // dropped, so the base's serve every blend shape.
            for (size_t v = 0; v < bm.positions.size(); ++v) {
                bs.deltaPositions[v] = tm.positions[v] - bm.positions[v];
                bs.deltaNormals[v] = tm.normals[v] - bm.normals[v];
            }
            base.mesh().blendShapes.push_back(std::move(bs));
        }
    } else if (!r.Shape(base, j, glm::mat4(1.0f))) {
        return nullptr;
    }
    return base.Finish(std::move(name));
}

}  // namespace content
