#include "content/Icons.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/gfx/Mesh.h"

namespace content {

namespace {

struct Tri {
    glm::vec3 p[3];
    glm::vec4 colour;
};

uint8_t ToByte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void CollectRenderers(eng::GameObject& go, std::vector<eng::MeshRenderer*>& out) {
    if (!go.activeSelf()) return;
    for (auto* mr : go.GetComponents<eng::MeshRenderer>())
        if (mr->mesh && mr->enabled()) out.push_back(mr);
    for (eng::Transform* ch : go.transform().children()) CollectRenderers(*ch->gameObject(), out);
}

// Distance from p to the segment a-b.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Signed distance to the marker shapes in unit coordinates (0..1, y up): negative inside.
float ArrowDistance(glm::vec2 p) {
    // A pointer head with a notch at its back, pointing up.
    static const glm::vec2 poly[] = {{0.5f, 0.94f}, {0.9f, 0.1f}, {0.5f, 0.3f}, {0.1f, 0.1f}};
    constexpr size_t n = std::size(poly);
    float d = std::numeric_limits<float>::max();
    bool in = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        d = std::min(d, SegmentDistance(p, a, b));
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in ? -d : d;
}

float RingDistance(glm::vec2 p) {
    const float r = glm::length(p - glm::vec2(0.5f));
    const float ring = std::abs(r - 0.37f) - 0.09f;  // a band from 0.28 to 0.46
    const float dot = r - 0.13f;
    return std::min(ring, dot);
}

// Colour inside, a darker edge band, 4x4 samples per pixel.
void DrawMarkerShape(eng::Sprite& s, const glm::vec4& colour, float (*distance)(glm::vec2)) {
    constexpr int kSamples = 4;
    constexpr float kEdge = 0.045f;  // of the picture's size
    const glm::vec3 dark = glm::vec3(colour) * 0.3f;
    const int w = s.width, h = s.height;
    // The distances change by at most the step between two points, so a pixel whose centre lies further
    // than its half diagonal from every boundary gives all its samples the same answer: one distance
    // stands for sixteen there, and the picture is the same.
    const float reach = 0.5f * std::sqrt(1.0f / float(w * w) + 1.0f / float(h * h));
    constexpr int kAll = kSamples * kSamples;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int inside = 0, edge = 0;
            const float dc = distance({(x + 0.5f) / w, (y + 0.5f) / h});
            if (dc > reach) {
            } else if (dc < -kEdge - reach) {
                inside = kAll;
            } else if (dc > -kEdge + reach && dc < -reach) {
                edge = kAll;
            } else {
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const glm::vec2 p{(x + (sx + 0.5f) / kSamples) / w, (y + (sy + 0.5f) / kSamples) / h};
                        const float d = distance(p);
                        if (d < 0.0f) ++(d > -kEdge ? edge : inside);
                    }
            }
            const float cover = float(inside + edge) / (kSamples * kSamples);
            const float darkShare = inside + edge > 0 ? float(edge) / float(inside + edge) : 0.0f;
            const glm::vec3 c = glm::mix(glm::vec3(colour), dark, darkShare);
            uint8_t* px = s.pixel(x, h - 1 - y);  // rows are stored top first
            px[0] = ToByte(c.x);
            px[1] = ToByte(c.y);
            px[2] = ToByte(c.z);
            px[3] = ToByte(colour.w * cover);
        }
}

// A mesh of the pictured object, placed relative to its root.
struct IconPart {
    eng::MeshRef mesh;
    glm::mat4 model;
    glm::vec4 color;
};

void PaintIcon(const std::vector<IconPart>& parts, eng::Sprite& sprite) {
    const int size = sprite.width;
    // Seen from in front (+Z, where furniture faces), a little from the side and above, so front, side
    // and top all show. The view's x is mirrored below because the world is left-handed.
    const glm::mat4 view = glm::lookAt(glm::vec3(0.9f, 1.0f, 1.8f), glm::vec3(0.0f), glm::vec3(0, 1, 0));
    const glm::vec3 light = glm::normalize(glm::vec3(-0.4f, 0.8f, -0.5f));

    std::vector<Tri> tris;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const IconPart& part : parts) {
        const eng::Mesh& m = *part.mesh;
        const glm::mat4& model = part.model;
        const glm::mat4 mv = view * model;
        const glm::mat3 nmat = glm::mat3(glm::transpose(glm::inverse(model)));
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            Tri t;
            glm::vec3 n(0.0f);
            glm::vec4 col(0.0f);
            for (int k = 0; k < 3; ++k) {
                const uint32_t vi = m.indices[i + k];
                t.p[k] = glm::vec3(mv * glm::vec4(m.positions[vi], 1.0f));
                t.p[k].x = -t.p[k].x;
                t.p[k].z = -t.p[k].z;  // distance from the eye: smaller is nearer
                lo = glm::min(lo, t.p[k]);
                hi = glm::max(hi, t.p[k]);
                if (vi < m.normals.size()) n += m.normals[vi];
                col += vi < m.colors.size() ? m.colors[vi] : glm::vec4(1.0f);
            }
            col = col / 3.0f * part.color;
            const float len = glm::length(nmat * n);
            const float shade =
                len > 0 ? 0.55f + 0.45f * std::max(0.0f, glm::dot((nmat * n) / len, light)) : 1.0f;
            t.colour = glm::vec4(glm::vec3(col) * shade, col.w);
            tris.push_back(t);
        }
    }
    if (tris.empty()) return;

    // Fit the larger of width and height into the picture, leaving a margin.
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-4f});
    const float scale = float(size) * 0.88f / extent;
    const glm::vec2 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f);
    auto toPixel = [&](const glm::vec3& p) {
        // Row 0 is the top row of the picture.
        return glm::vec3((p.x - centre.x) * scale + size * 0.5f, size * 0.5f - (p.y - centre.y) * scale, p.z);
    };
    std::vector<float> depth(size_t(size) * size, std::numeric_limits<float>::max());
    for (const Tri& t : tris) {
        const glm::vec3 a = toPixel(t.p[0]), b = toPixel(t.p[1]), c = toPixel(t.p[2]);
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-8f) continue;
        const int x0 = std::max(0, int(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(size - 1, int(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, int(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(size - 1, int(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                const float z = w0 * a.z + w1 * b.z + w2 * c.z;
                float& d = depth[size_t(y) * size + x];
                if (z >= d) continue;
                d = z;
                uint8_t* px8 = sprite.pixel(x, y);
                px8[0] = ToByte(t.colour.x);
                px8[1] = ToByte(t.colour.y);
                px8[2] = ToByte(t.colour.z);
                px8[3] = ToByte(std::max(t.colour.w, 0.6f));
            }
    }
}

}  // namespace

eng::SpriteRef RenderIcon(eng::GameObject& root, int size) {
    // The picture is painted when first drawn (the catalogue's cards stay hidden until the order panel
    // opens), from the meshes, which the prefab keeps anyway.
    std::vector<eng::MeshRenderer*> renderers;
    CollectRenderers(root, renderers);
    const glm::mat4 toRoot = root.transform().worldToLocal();
    std::vector<IconPart> parts;
    for (eng::MeshRenderer* mr : renderers)
        parts.push_back({mr->mesh, toRoot * mr->transform().localToWorld(), mr->material.color});
    return std::make_shared<eng::Sprite>(eng::Sprite::Painted(
        "icon", size, size, -1, -1, [parts = std::move(parts)](eng::Sprite& s) { PaintIcon(parts, s); }));
}

eng::SpriteRef SolidSprite(const glm::vec4& colour, int width, int height, SpriteShape shape) {
    // Panels, cards and buttons repeat the same few looks hundreds of times (a product card per item), so
    // equal sprites are made once and shared while any image holds them; they are never drawn into later.
    // Scenes may be built off the main thread, hence the lock.
    static std::mutex mutex;
    static std::map<std::tuple<uint32_t, int, int, int>, std::weak_ptr<eng::Sprite>> made;
    const uint32_t rgba = uint32_t(ToByte(colour.x)) | uint32_t(ToByte(colour.y)) << 8 |
                          uint32_t(ToByte(colour.z)) << 16 | uint32_t(ToByte(colour.w)) << 24;
    const auto key = std::make_tuple(rgba, width, height, static_cast<int>(shape));
    std::lock_guard<std::mutex> lock(mutex);
    if (eng::SpriteRef shared = made[key].lock()) return shared;
    if (made.size() > 256) std::erase_if(made, [](const auto& kv) { return kv.second.expired(); });
    // The pixels are painted when first needed (see Sprite::Painted): hidden panels never are.
    if (shape == SpriteShape::Arrow || shape == SpriteShape::Ring) {
        auto s = std::make_shared<eng::Sprite>(
            eng::Sprite::Painted("solid", width, height, -1, -1, [colour, shape](eng::Sprite& px) {
                DrawMarkerShape(px, colour, shape == SpriteShape::Arrow ? ArrowDistance : RingDistance);
            }));
        made[key] = s;
        return s;
    }
    // A rectangle's pixels are all alike and a rounded panel's are alike between its corners, so both
    // keep only their borders and one middle column and row (see Sprite): the same look for a fraction
    // of the memory, here and in the driver. A circle, or a panel too small to gain, keeps every pixel.
    const float r = shape == SpriteShape::Rounded ? std::min(width, height) * 0.25f : 0.0f;
    int slice = shape == SpriteShape::Circle ? -1 : int(std::ceil(r));
    if (slice >= 0 && (2 * slice + 1 >= width || 2 * slice + 1 >= height)) slice = -1;
    auto paint = [colour, shape, r, slice](eng::Sprite& s) {
        const int width = s.width, height = s.height;
        // The picture's own column (row) that a stored one shows.
        auto source = [slice](int stored, int full) {
            return slice < 0 || stored <= slice ? stored : full - (2 * slice + 1) + stored;
        };
        for (int sy = 0; sy < s.storedHeight(); ++sy)
            for (int sx = 0; sx < s.storedWidth(); ++sx) {
                const float px = source(sx, width) + 0.5f, py = source(sy, height) + 0.5f;
                float cover = 1.0f;
                if (shape == SpriteShape::Circle) {
                    const float dx = (px - width * 0.5f) / (width * 0.5f),
                                dy = (py - height * 0.5f) / (height * 0.5f);
                    cover = dx * dx + dy * dy <= 1.0f ? 1.0f : 0.0f;
                } else if (shape == SpriteShape::Rounded) {
                    const float cx = std::clamp(px, r, width - r), cy = std::clamp(py, r, height - r);
                    cover = (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r ? 1.0f : 0.0f;
                }
                uint8_t* p = s.pixel(sx, sy);
                p[0] = ToByte(colour.x);
                p[1] = ToByte(colour.y);
                p[2] = ToByte(colour.z);
                p[3] = ToByte(colour.w * cover);
            }
    };
    auto s = std::make_shared<eng::Sprite>(eng::Sprite::Painted("solid", width, height, slice, slice, paint));
    made[key] = s;
    return s;
}

}  // namespace content
