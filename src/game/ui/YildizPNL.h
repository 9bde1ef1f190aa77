#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/UICommon.h"

namespace eng {
class Text;
class Image;
}  // namespace eng

// The star details panel: threshold per star, overall bar, lit icons and the rating line.
// A plain record owned by UIKontrol; its widgets come from the scene.
struct YildizPNL {
    eng::Ref<eng::GameObject> yildizPNL;
    eng::Ref<eng::Image> yildizPNLBar;
    eng::Ref<eng::Text> yourStarPoint_txt;
    std::vector<eng::Ref<eng::Text>> allYildizFullDegeri_txt;
    std::vector<eng::Ref<eng::Image>> allYildizGrafik;

    static constexpr eng::Color kUnlitColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr eng::Color kLitColor{1.0f, 200.0f / 255.0f, 0.0f, 1.0f};

    // Fills the panel from the player's star points and opens it with a pop.
    void YildizPNLGoster();
    void DegerleriAta();
    void YildizlariRenklendir(float b);

    // Pure rules, for the panel and its tests.
    // b = points / (5F), as a float ratio.
    static float PanelRatio(int32_t puan, int32_t F);
    // Icon k is gold when b >= 0.2 * (k + 1).
    static std::array<bool, 5> LitStars(float b);
    static std::string RatingText(int32_t puan);
};
