/*
 * Turns the player's star points into the contents of the star panel and opens it. YildizPNLGoster
 * first has DegerleriAta read DataController, and the one ratio computed there drives both the bar
 * and the icon colours, so the two agree.
 */
#include "game/ui/YildizPNL.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "game/state/DataController.h"

float YildizPNL::PanelRatio(int32_t puan, int32_t F) {
    // With F at 1000 and 2500 points the ratio is 0.5, which lights the stars at 0.2 and 0.4 and
    // leaves the other three.
    return static_cast<float>(puan) / (5.0f * static_cast<float>(F));
}

std::array<bool, 5> YildizPNL::LitStars(float b) {
    std::array<bool, 5> yanik{};
    for (int k = 0; k < 5; ++k) yanik[k] = b >= 0.2f * static_cast<float>(k + 1);
    return yanik;
}

std::string YildizPNL::RatingText(int32_t puan) {
    return "Your hotel's star rating: <color=green>" + std::to_string(puan) + "</color>";
}

void YildizPNL::YildizlariRenklendir(float b) {
    // All icons are reset first, so a star lost since the last opening does not stay gold.
    for (auto& icon : allYildizGrafik)
        if (eng::Image* img = icon.get()) img->color = kUnlitColor;
    const std::array<bool, 5> yanik = LitStars(b);
    for (size_t k = 0; k < allYildizGrafik.size() && k < yanik.size(); ++k)
        if (eng::Image* img = allYildizGrafik[k].get(); img && yanik[k]) img->color = kLitColor;
}

void YildizPNL::DegerleriAta() {
    const DataController* dc = DataController::instance.get();
    const int32_t F = dc ? dc->YildizOtelFullDegeri() : 1000;
    const int32_t puan = dc ? dc->playerVeri.otelPuanYildiz : 0;
    for (size_t k = 0; k < allYildizFullDegeri_txt.size(); ++k)
        if (eng::Text* t = allYildizFullDegeri_txt[k].get())
            t->text = std::to_string(F * static_cast<int32_t>(k + 1));
    const float b = PanelRatio(puan, F);
    if (eng::Image* bar = yildizPNLBar.get()) bar->fillAmount = b;
    YildizlariRenklendir(b);
    if (eng::Text* t = yourStarPoint_txt.get()) t->text = RatingText(puan);
}

void YildizPNL::YildizPNLGoster() {
    DegerleriAta();
    eng::GameObject* panel = yildizPNL.get();
    if (!panel) return;
    // Set on each opening, so the tween has a distance to grow even when the panel was left at
    // full size.
    panel->transform().SetLocalScale(glm::vec3(0.75f));
    panel->SetActive(true);
    eng::DOScale(panel, 1.0f, 0.3f).SetEase(eng::Ease::OutBack);
}
