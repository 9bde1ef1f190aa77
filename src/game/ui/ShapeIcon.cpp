#include "game/ui/ShapeIcon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <spdlog/spdlog.h>
#include <glm/glm.hpp>

#include "content/Registry.h"
#include "engine/ui/Graphic.h"

namespace {

using Polygon = std::vector<glm::vec2>;

// Polygons in unit coordinates (0..1, y up), filled white with 4x4 supersampled edges. A point is inside
// by the even-odd rule: it is left of an odd number of the edges that cross its height, counted over all
// the polygons, so one inside another cuts a hole and ones that only touch join. Those crossings are
// worked out once per row of samples (a gear has 130 edges), then each sample counts the ones to its
// right.
eng::SpriteRef Fill(const std::vector<Polygon>& polys, int size, const char* name) {
    auto s = std::make_shared<eng::Sprite>(name, size, size);
    constexpr int kSamples = 4;
    std::vector<uint8_t> hits(size_t(size) * size, 0);
    std::vector<float> crossings;
    for (int y = 0; y < size; ++y)
        for (int sy = 0; sy < kSamples; ++sy) {
            const float py = 1.0f - (y + (sy + 0.5f) / kSamples) / size;
            crossings.clear();
            for (const Polygon& poly : polys)
                for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                    const glm::vec2 a = poly[i], b = poly[j];
                    if ((a.y > py) != (b.y > py))
                        crossings.push_back((b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x);
                }
            std::sort(crossings.begin(), crossings.end());
            for (int x = 0; x < size; ++x)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float px = (x + (sx + 0.5f) / kSamples) / size;
                    const auto right = crossings.end() - std::upper_bound(crossings.begin(), crossings.end(), px);
                    hits[size_t(y) * size + x] += right % 2;
                }
        }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* px = s->pixel(x, y);  // rows are stored top first
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(255 * hits[size_t(y) * size + x] / (kSamples * kSamples));
        }
    s->MarkChanged();
    return s;
}

std::vector<glm::vec2> Star() {
    std::vector<glm::vec2> p;
    const float pi = 3.14159265f;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? 0.48f : 0.2f;
        const float a = pi / 2 + i * pi / 5;
        p.push_back({0.5f + r * std::cos(a), 0.47f + r * std::sin(a)});
    }
    return p;
}

std::vector<glm::vec2> Bolt() {
    return {{0.60f, 0.97f}, {0.18f, 0.44f}, {0.46f, 0.44f}, {0.36f, 0.03f}, {0.82f, 0.58f}, {0.54f, 0.58f}};
}

// A gear of eight teeth with a round hole. The hole is joined to the rim by a slit of no width, whose two
// coinciding edges cancel in the even-odd test.
std::vector<glm::vec2> Gear() {
    std::vector<glm::vec2> p;
    const float pi = 3.14159265f;
    constexpr int kTeeth = 8, kSteps = 64;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = 2 * pi * i / kSteps;
        const float phase = std::fmod(a * kTeeth / (2 * pi) + 0.25f, 1.0f);  // position within one tooth
        const float r = phase < 0.5f ? 0.48f : 0.36f;
        p.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
    }
    for (int i = kSteps; i >= 0; --i) {
        const float a = 2 * pi * i / kSteps;
        p.push_back({0.5f + 0.15f * std::cos(a), 0.5f + 0.15f * std::sin(a)});
    }
    return p;
}

// A hand pointing up: the index finger over a fist, the thumb to the left.
std::vector<glm::vec2> Hand() {
    return {{0.28f, 0.04f}, {0.78f, 0.04f}, {0.84f, 0.20f}, {0.84f, 0.52f}, {0.77f, 0.59f}, {0.70f, 0.56f},
            {0.65f, 0.60f}, {0.58f, 0.58f}, {0.57f, 0.92f}, {0.53f, 0.97f}, {0.44f, 0.97f}, {0.40f, 0.92f},
            {0.40f, 0.54f}, {0.33f, 0.49f}, {0.21f, 0.58f}, {0.13f, 0.53f}, {0.14f, 0.45f}, {0.26f, 0.30f},
            {0.26f, 0.12f}};
}

// An arrow pointing down.
std::vector<glm::vec2> Arrow() {
    return {{0.36f, 0.96f}, {0.64f, 0.96f}, {0.64f, 0.46f}, {0.86f, 0.46f},
            {0.50f, 0.04f}, {0.14f, 0.46f}, {0.36f, 0.46f}};
}

std::vector<glm::vec2> Check() {
    return {{0.08f, 0.50f}, {0.21f, 0.63f}, {0.40f, 0.44f}, {0.79f, 0.86f}, {0.92f, 0.73f}, {0.40f, 0.17f}};
}

// A padlock: the body with a keyhole, and the shackle standing on it (an arch of two half rings).
std::vector<Polygon> Lock() {
    const float pi = 3.14159265f;
    constexpr int kSteps = 24;
    constexpr float kTop = 0.52f, kLeg = 0.06f, kOuter = 0.25f, kInner = 0.15f;
    Polygon shackle{{0.5f - kOuter, kTop}};
    for (int i = 0; i <= kSteps; ++i) {  // outer arc, left to right over the top
        const float a = pi - pi * i / kSteps;
        shackle.push_back({0.5f + kOuter * std::cos(a), kTop + kLeg + kOuter * std::sin(a)});
    }
    shackle.push_back({0.5f + kOuter, kTop});
    shackle.push_back({0.5f + kInner, kTop});
    for (int i = 0; i <= kSteps; ++i) {  // inner arc, back from right to left
        const float a = pi * i / kSteps;
        shackle.push_back({0.5f + kInner * std::cos(a), kTop + kLeg + kInner * std::sin(a)});
    }
    shackle.push_back({0.5f - kInner, kTop});
    const Polygon body{{0.16f, 0.03f}, {0.84f, 0.03f}, {0.84f, kTop}, {0.16f, kTop}};
    const Polygon keyhole{{0.46f, 0.14f}, {0.54f, 0.14f}, {0.53f, 0.27f}, {0.57f, 0.31f}, {0.57f, 0.36f},
                          {0.53f, 0.40f}, {0.47f, 0.40f}, {0.43f, 0.36f}, {0.43f, 0.31f}, {0.47f, 0.27f}};
    return {body, keyhole, shackle};
}

}  // namespace

eng::SpriteRef ShapeIcon::Draw(const std::string& shape, int size) {
    size = std::clamp(size, 8, 512);
    if (shape == "star") return Fill({Star()}, size, "star");
    if (shape == "bolt") return Fill({Bolt()}, size, "bolt");
    if (shape == "gear") return Fill({Gear()}, size, "gear");
    if (shape == "lock") return Fill(Lock(), size, "lock");
    if (shape == "hand") return Fill({Hand()}, size, "hand");
    if (shape == "arrow") return Fill({Arrow()}, size, "arrow");
    if (shape == "check") return Fill({Check()}, size, "check");
    return nullptr;
}

void ShapeIcon::Awake() {
    eng::Image* img = GetComponent<eng::Image>();
    if (!img) return;
    // One picture per shape and size, shared by every icon that asks for it.
    static std::vector<std::pair<std::string, eng::SpriteRef>> drawn;
    const std::string key = shape + "/" + std::to_string(size);
    for (const auto& [k, s] : drawn)
        if (k == key) {
            img->sprite = s;
            return;
        }
    eng::SpriteRef s = Draw(shape, size);
    if (!s) {
        spdlog::error("ShapeIcon on \"{}\": unknown shape \"{}\" (star, bolt, gear, lock, hand, arrow or check)",
                      name(), shape);
        return;
    }
    drawn.emplace_back(key, s);
    img->sprite = s;
}

REGISTER_COMPONENT(ShapeIcon, [](auto& f) {
    f.Field("shape", &ShapeIcon::shape);
    f.Field("size", &ShapeIcon::size);
});
