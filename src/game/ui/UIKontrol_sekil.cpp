#include "game/ui/UIKontrol_sekil.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <spdlog/spdlog.h>
#include <glm/glm.hpp>

#include "content/Registry.h"
#include "engine/ui/Graphic.h"

namespace {

// Even-odd test of a point against a closed polygon.
bool Icinde(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Polygon in unit coordinates (0..1, y up), filled white with 4x4 supersampled edges.
eng::SpriteRef Doldur(const std::vector<glm::vec2>& poly, int boyut, const char* ad) {
    auto s = std::make_shared<eng::Sprite>(ad, boyut, boyut);
    constexpr int kOrnek = 4;
    for (int y = 0; y < boyut; ++y) {
        for (int x = 0; x < boyut; ++x) {
            int hit = 0;
            for (int sy = 0; sy < kOrnek; ++sy)
                for (int sx = 0; sx < kOrnek; ++sx) {
                    const glm::vec2 p{(x + (sx + 0.5f) / kOrnek) / boyut,
                                      1.0f - (y + (sy + 0.5f) / kOrnek) / boyut};
                    hit += Icinde(poly, p);
                }
            uint8_t* px = s->pixel(x, y);  // rows are stored top first
            px[0] = px[1] = px[2] = 255;
            px[3] = static_cast<uint8_t>(255 * hit / (kOrnek * kOrnek));
        }
    }
    s->MarkChanged();
    return s;
}

std::vector<glm::vec2> Yildiz() {
    std::vector<glm::vec2> p;
    const float pi = 3.14159265f;
    for (int i = 0; i < 10; ++i) {
        const float r = (i % 2 == 0) ? 0.48f : 0.2f;
        const float a = pi / 2 + i * pi / 5;
        p.push_back({0.5f + r * std::cos(a), 0.47f + r * std::sin(a)});
    }
    return p;
}

std::vector<glm::vec2> Simsek() {
    return {{0.60f, 0.97f}, {0.18f, 0.44f}, {0.46f, 0.44f}, {0.36f, 0.03f}, {0.82f, 0.58f}, {0.54f, 0.58f}};
}

// A gear of eight teeth with a round hole. The hole is joined to the rim by a slit of no width, whose two
// coinciding edges cancel in the even-odd test.
std::vector<glm::vec2> Disli() {
    std::vector<glm::vec2> p;
    const float pi = 3.14159265f;
    constexpr int kDis = 8, kAdim = 64;
    for (int i = 0; i <= kAdim; ++i) {
        const float a = 2 * pi * i / kAdim;
        const float faz = std::fmod(a * kDis / (2 * pi) + 0.25f, 1.0f);  // position within one tooth
        const float r = faz < 0.5f ? 0.48f : 0.36f;
        p.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
    }
    for (int i = kAdim; i >= 0; --i) {
        const float a = 2 * pi * i / kAdim;
        p.push_back({0.5f + 0.15f * std::cos(a), 0.5f + 0.15f * std::sin(a)});
    }
    return p;
}

}  // namespace

eng::SpriteRef UIKontrolSekli::Ciz(const std::string& sekil, int boyut) {
    boyut = std::clamp(boyut, 8, 512);
    if (sekil == "yildiz") return Doldur(Yildiz(), boyut, "yildiz");
    if (sekil == "simsek") return Doldur(Simsek(), boyut, "simsek");
    if (sekil == "disli") return Doldur(Disli(), boyut, "disli");
    return nullptr;
}

void UIKontrolSekli::Awake() {
    eng::Image* img = GetComponent<eng::Image>();
    if (!img) return;
    // One picture per shape and size, shared by every icon that asks for it.
    static std::vector<std::pair<std::string, eng::SpriteRef>> cizilenler;
    const std::string anahtar = sekil + "/" + std::to_string(boyut);
    for (const auto& [k, s] : cizilenler)
        if (k == anahtar) {
            img->sprite = s;
            return;
        }
    eng::SpriteRef s = Ciz(sekil, boyut);
    if (!s) {
        spdlog::error("UIKontrolSekli on \"{}\": unknown shape \"{}\" (yildiz or simsek)", name(), sekil);
        return;
    }
    cizilenler.emplace_back(anahtar, s);
    img->sprite = s;
}

REGISTER_COMPONENT(UIKontrolSekli, [](auto& f) {
    f.Field("sekil", &UIKontrolSekli::sekil);
    f.Field("boyut", &UIKontrolSekli::boyut);
});
