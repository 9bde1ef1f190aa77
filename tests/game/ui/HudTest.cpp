/*
 * Tests the HUD in two layers. The static rules of UIKontrol and YildizPNL (level, bar fills,
 * panel ratio, number and date text) are checked with tables and need no scene. The rest builds a
 * plain HUD in code, starts the game state over it, and changes coins, star points or the date
 * through DataController or UIKontrol. Those tests then advance engine time in steps and read
 * labels, scales, tween tags and the number of flying coins, so their waits depend on the
 * animation timings and must change with them.
 */
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "engine/ui/UIBuilder.h"
#include "game/state/StateFixture.h"

using namespace statetest;

namespace {

// The level is the points divided by 1000 and held between 1 and 5: 1999 gives 1, 2000 gives 2, 0
// still gives 1 and 12000 stays at 5.
TEST(StarRules, LevelFromStarPoints) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 1},    {1000, 1}, {1999, 1}, {2000, 2}, {2999, 2},
                                                 {3000, 3}, {4000, 4}, {4999, 4}, {5000, 5}, {12000, 5}};
    for (auto [puan, seviye] : cases) EXPECT_EQ(UIKontrol::StarLevel(puan, 1000), seviye) << puan;
}

// Bar i covers the points from i * 1000 to (i + 1) * 1000. 2500 fills two bars and half of the
// third; 1000 fills the first and leaves the second at 0, and 1001 puts 0.001 into it.
TEST(StarRules, BarsFillRangeByRangeAndBoundariesBelongBelow) {
    using B = std::array<float, 5>;
    const std::pair<int32_t, B> cases[] = {
        {0, {0, 0, 0, 0, 0}},         {500, {0.5f, 0, 0, 0, 0}}, {1000, {1, 0, 0, 0, 0}},
        {1001, {1, 0.001f, 0, 0, 0}}, {2000, {1, 1, 0, 0, 0}},   {2500, {1, 1, 0.5f, 0, 0}},
        {4999, {1, 1, 1, 1, 0.999f}}, {5000, {1, 1, 1, 1, 1}},   {12000, {1, 1, 1, 1, 1}},
    };
    for (const auto& [puan, beklenen] : cases) {
        const B bar = UIKontrol::StarBarFills(puan, 1000);
        for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(bar[i], beklenen[i]) << puan << " bar " << i;
    }
}

// The ratio is points over five times the range and is not capped, so 6000 / 5000 gives 1.2. Each
// icon needs a full 0.2: 1999 gives 0.3998 and lights one, 2000 gives 0.4 and lights two. At 0
// points no icon is lit, although StarLevel returns 1 there.
TEST(StarRules, PanelRatioAndLitIcons) {
    struct Case {
        int32_t puan;
        float oran;
        int yanik;  // how many icons are gold
    };
    const Case cases[] = {{1000, 0.2f, 1}, {1999, 0.3998f, 1}, {2000, 0.4f, 2},
                          {5000, 1.0f, 5}, {6000, 1.2f, 5},    {0, 0, 0}};
    for (const Case& c : cases) {
        const float b = YildizPNL::PanelRatio(c.puan, 1000);
        EXPECT_FLOAT_EQ(b, c.oran) << c.puan;
        const auto yanik = YildizPNL::LitStars(b);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(yanik[k], k < c.yanik) << c.puan << " icon " << k;
    }
    EXPECT_EQ(YildizPNL::RatingText(1150), "Your hotel's star rating: <color=green>1150</color>");
}

// The minus sign must not count as a digit when the groups are formed, or -650000 would come out
// as "-,650,000". Days and months are padded to two digits, day first.
TEST(HudText, ThousandsSeparatorAndDate) {
    const std::pair<int64_t, const char*> cases[] = {{0, "0"},
                                                     {999, "999"},
                                                     {1000, "1,000"},
                                                     {12345, "12,345"},
                                                     {-650000, "-650,000"},
                                                     {2147483647, "2,147,483,647"},
                                                     {-2147483648LL, "-2,147,483,648"}};
    for (auto [v, s] : cases) EXPECT_EQ(UIKontrol::WithThousandsSeparators(v), s);
    EXPECT_EQ(UIKontrol::DateText(1, 1, 2024), "01/01/2024");
    EXPECT_EQ(UIKontrol::DateText(30, 12, 2025), "30/12/2025");
}

// The game-state scene plus a plain HUD built in code.
class HudTest : public StateFixture {
protected:
    // Hands Baslat a callback that fills in the HUD fields before start-up ends. The order
    // matters: DataController loads the player as it wakes and writes to these labels at once.
    // Labels start empty, so any text seen later was put there by the game.
    DataController* BaslatHud() {
        return Baslat(kOdaSayisi, [this](UIKontrol& u) {
            using eng::Anchors;
            eng::GameObject* canvas = eng::UI::CreateCanvas("HUD");
            auto* T = &canvas->transform();
            auto* coinRozet = eng::UI::CreatePanel(T, "CoinBadge", Anchors::At({0, 1}, {150, -60}, {220, 80}),
                                                   eng::Colors::black);
            auto* enerjiRozet = eng::UI::CreatePanel(
                T, "EnergyBadge", Anchors::At({0, 1}, {400, -60}, {220, 80}), eng::Colors::black);
            // The coin label is a child of its badge because the pulse scales the parent, which
            // RozetOlcegi reads.
            u.coin_txt = eng::UI::CreateText(&coinRozet->transform(), "coin_txt", "", 40, Anchors::Stretch());
            u.energi_txt =
                eng::UI::CreateText(&enerjiRozet->transform(), "energi_txt", "", 40, Anchors::Stretch());
            u.currentHotelYildiz_txt =
                eng::UI::CreateText(T, "star_txt", "", 40, Anchors::At({1, 1}, {-150, -60}, {200, 60}));
            for (int i = 0; i < 5; ++i)
                u.allYildizBar.emplace_back(eng::UI::CreatePanel(
                    T, "bar" + std::to_string(i), Anchors::At({1, 1}, {-300.0f + 50 * i, -110}, {40, 10}),
                    eng::Colors::white));
            u.tarih_txt =
                eng::UI::CreateText(T, "tarih_txt", "", 30, Anchors::At({0.5f, 1}, {0, -40}, {300, 50}));
            u.nextDay_txt =
                eng::UI::CreateText(T, "nextDay_txt", "", 30, Anchors::At({0.5f, 1}, {0, -90}, {300, 50}));
            u.canvas = canvas;
            // A minimal coin: a sized rectangle with an image, created under the parent it is
            // given. The tests count coins by number of children, so its name does not matter.
            u.paraPrefab = std::make_shared<eng::Prefab>(
                eng::Prefab{"Coin", [](eng::Scene& s, eng::Transform* parent) {
                                eng::GameObject* go = s.CreateGameObject("Coin", parent);
                                go->AddComponent<eng::RectTransform>()->sizeDelta = {40, 40};
                                go->AddComponent<eng::Image>();
                                return go;
                            }});
            eng::GameObject* notice =
                eng::UI::CreatePanel(T, "YetersizYildiz", Anchors::Center({0, 0}, {400, 100}),
                                     eng::Colors::white)
                    ->gameObject();
            // The notice and the star panel start hidden, so a test that finds one active knows
            // the call under test opened it.
            notice->SetActive(false);
            u.yetersizYildizInfoPNL = notice;
            eng::GameObject* panel =
                eng::UI::CreatePanel(T, "YildizPNL", Anchors::Center({0, 0}, {600, 400}), eng::Colors::white)
                    ->gameObject();
            panel->SetActive(false);
            u.yildizPNL.yildizPNL = panel;
            u.yildizPNL.yildizPNLBar = eng::UI::CreatePanel(
                &panel->transform(), "Bar", Anchors::Center({0, -100}, {400, 20}), eng::Colors::white);
            u.yildizPNL.yourStarPoint_txt = eng::UI::CreateText(&panel->transform(), "Rating", "", 30,
                                                                Anchors::Center({0, 120}, {500, 50}));
            // One threshold label and one icon for each of the five stars, side by side at the
            // same x.
            for (int k = 0; k < 5; ++k) {
                u.yildizPNL.allYildizFullDegeri_txt.emplace_back(
                    eng::UI::CreateText(&panel->transform(), "Esik" + std::to_string(k), "", 20,
                                        Anchors::Center({-200.0f + 100 * k, -40}, {90, 30})));
                u.yildizPNL.allYildizGrafik.emplace_back(eng::UI::CreatePanel(
                    &panel->transform(), "Ikon" + std::to_string(k),
                    Anchors::Center({-200.0f + 100 * k, 20}, {60, 60}), eng::Colors::black));
            }
        });
    }

    void Ilerle(float saniye) { engine->Advance(saniye); }
    std::string Coin() const { return ui->coin_txt->text; }
    // Counts the flying coins as the canvas children beyond the fixed ones. The subtraction is
    // unsigned, so a kHudCocuk larger than the real number would wrap to a huge count.
    size_t ParaSayisi() const { return ui->canvas->transform().childCount() - kHudCocuk; }
    float RozetOlcegi() const { return ui->coin_txt->transform().parent()->localScale().x; }

    // Two badges, the star label, five bars, two date labels, the notice and the panel make 12.
    // Objects nested inside them do not count; adding another direct child to the canvas means
    // raising this number.
    static constexpr size_t kHudCocuk = 12;  // children of the HUD canvas before any coin flies
};

TEST_F(HudTest, PlayerLoadShowsTheRecordWithoutAnimation) {
    BaslatHud();
    EXPECT_EQ(Coin(), "250");
    EXPECT_EQ(ui->energi_txt->text, "50");
    EXPECT_EQ(ui->currentHotelYildiz_txt->text, "1000");
    EXPECT_EQ(ui->tarih_txt->text, "01/01/2024");
    EXPECT_EQ(ui->nextDay_txt->text, "1");
    EXPECT_FLOAT_EQ(ui->allYildizBar[0]->fillAmount, 1.0f);
    for (int i = 1; i < 5; ++i) EXPECT_FLOAT_EQ(ui->allYildizBar[i]->fillAmount, 0.0f);
    // Loading must set the labels directly: no count is running and no coin was spawned, unlike
    // after a gain.
    EXPECT_FALSE(eng::Tweens::IsTweening(UIKontrol::kCoinTag));
    EXPECT_EQ(ParaSayisi(), 0u);
}

TEST_F(HudTest, CoinGainWaitsCountsWithSeparatorsAndEndsOnPlainDigits) {
    BaslatHud();
    dc->ParaDegisimi(12095, true);  // 250 -> 12345
    // The three waits land before the 1 s delay ends (0.9 s), inside the count (1.5 s) and after
    // it (2.2 s).
    Ilerle(0.9f);
    EXPECT_EQ(Coin(), "250") << "the counter waits 1 s";
    EXPECT_FLOAT_EQ(RozetOlcegi(), 1.0f) << "the pulse waits too";
    Ilerle(0.6f);
    EXPECT_NE(Coin().find(','), std::string::npos) << Coin();
    EXPECT_TRUE(eng::Tweens::IsTweening(UIKontrol::kCoinTag));
    Ilerle(0.7f);
    EXPECT_EQ(Coin(), "12345");
    EXPECT_FALSE(eng::Tweens::IsTweening(UIKontrol::kCoinTag));
    EXPECT_FLOAT_EQ(RozetOlcegi(), 1.0f) << "the pulse springs back";
}

TEST_F(HudTest, CoinBurstFliesTenCoinsAndCleansUp) {
    BaslatHud();
    dc->ParaDegisimi(500, true);
    Ilerle(0.3f);
    EXPECT_EQ(ParaSayisi(), 10u);
    // At 1.5 s the first burst is gone, so the two counts that follow start from zero and show
    // what their own calls spawn.
    Ilerle(1.2f);
    EXPECT_EQ(ParaSayisi(), 0u) << "every coin is destroyed after reaching the badge";

    dc->ParaDegisimi(500, false);
    Ilerle(0.3f);
    EXPECT_EQ(ParaSayisi(), 0u) << "no burst without the effect";
    dc->ParaDegisimi(-100, true);
    Ilerle(0.3f);
    EXPECT_EQ(ParaSayisi(), 0u) << "no burst for a loss";
}

TEST_F(HudTest, SecondGainCutsTheFirstPulseShort) {
    BaslatHud();
    dc->ParaDegisimi(100, true);
    Ilerle(1.2f);  // the first pulse is running
    ASSERT_TRUE(eng::Tweens::IsTweening(UIKontrol::kCoinTag));
    // The second gain arrives while the badge is scaled by the first pulse. That pulse has to be
    // completed first; otherwise the new one would start from an enlarged badge and might not
    // return to 1.
    dc->ParaDegisimi(100, true);
    EXPECT_FLOAT_EQ(RozetOlcegi(), 1.0f) << "the running pulse is set to its end";
    Ilerle(2.5f);
    EXPECT_EQ(Coin(), "450") << "the label ends on the second total";
    EXPECT_EQ(ParaSayisi(), 0u);
}

TEST_F(HudTest, TwoQuickGainsFlyTwoOverlappingBursts) {
    BaslatHud();
    dc->ParaDegisimi(100, true);
    // The second gain comes while the first coins are still in the air, so at 0.7 s both sets of
    // ten are alive. A new burst must not remove or replace the earlier one.
    Ilerle(0.35f);
    dc->ParaDegisimi(100, true);
    Ilerle(0.35f);
    EXPECT_EQ(ParaSayisi(), 20u);
    Ilerle(2.5f);
    EXPECT_EQ(ParaSayisi(), 0u);
    EXPECT_EQ(Coin(), "450");
}

TEST_F(HudTest, CoinLossIsCountedDownAndPulses) {
    BaslatHud();
    dc->ParaDegisimi(-200, true);
    // Just past the 1 s delay, so the count down from 250 to 50 has begun and is not yet finished.
    Ilerle(1.05f);
    EXPECT_TRUE(eng::Tweens::IsTweening(UIKontrol::kCoinTag));
    Ilerle(1.2f);
    EXPECT_EQ(Coin(), "50");
}

TEST_F(HudTest, StarPointsAnimateUpAtOnceAndDropWithoutAnimation) {
    BaslatHud();
    // The room record is edited directly, so nothing changes on screen until
    // YildizGuncelDegeriKaydet recomputes the total: 1000 + 150 = 1150.
    dc->allOda[1].allEsyaID = {2};  // 150 star points
    dc->YildizGuncelDegeriKaydet();
    EXPECT_TRUE(eng::Tweens::IsTweening(UIKontrol::kStarTag)) << "no delay for stars";
    // Read before any time passes: the bar jumps to 150 / 1000 of its range at once, while the
    // number counts up.
    EXPECT_FLOAT_EQ(ui->allYildizBar[1]->fillAmount, 0.15f);
    Ilerle(1.1f);
    EXPECT_EQ(ui->currentHotelYildiz_txt->text, "1150");

    // The total is worked out anew from the rooms, so emptying the room brings it back to 1000.
    // The label is checked without advancing time, as a drop is written straight away.
    dc->allOda[1].allEsyaID.clear();
    dc->YildizGuncelDegeriKaydet();
    EXPECT_EQ(ui->currentHotelYildiz_txt->text, "1000");
    EXPECT_FALSE(eng::Tweens::IsTweening(UIKontrol::kStarTag));
    EXPECT_FLOAT_EQ(ui->allYildizBar[1]->fillAmount, 0.0f);
}

TEST_F(HudTest, StarPanelShowsThresholdsIconsAndRating) {
    BaslatHud();
    ui->YildizPNLBTN();
    const YildizPNL& p = ui->yildizPNL;
    EXPECT_TRUE(p.yildizPNL->activeSelf());
    // The panel opens at three quarters of its size and has grown to full size 0.4 s later.
    EXPECT_FLOAT_EQ(p.yildizPNL->transform().localScale().x, 0.75f);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(p.allYildizFullDegeri_txt[k]->text, std::to_string(1000 * (k + 1)));
        EXPECT_EQ(p.allYildizGrafik[k]->color, k == 0 ? YildizPNL::kLitColor : YildizPNL::kUnlitColor) << k;
    }
    EXPECT_FLOAT_EQ(p.yildizPNLBar->fillAmount, 0.2f);
    EXPECT_EQ(p.yourStarPoint_txt->text, "Your hotel's star rating: <color=green>1000</color>");
    Ilerle(0.4f);
    EXPECT_FLOAT_EQ(p.yildizPNL->transform().localScale().x, 1.0f);

    // The panel is still open; pressing the button again must read the record afresh. 6000 is
    // above the last threshold of 5000, so all five icons light up.
    dc->playerVeri.otelPuanYildiz = 6000;
    ui->YildizPNLBTN();
    for (int k = 0; k < 5; ++k) EXPECT_EQ(p.allYildizGrafik[k]->color, YildizPNL::kLitColor) << k;
}

TEST_F(HudTest, TooFewStarsNoticeShowsOnceAtATime) {
    BaslatHud();
    eng::GameObject* notice = ui->yetersizYildizInfoPNL.get();
    ui->YetersizYildizInfoGoster();
    EXPECT_TRUE(notice->activeSelf());
    Ilerle(0.4f);
    EXPECT_FLOAT_EQ(notice->transform().localScale().x, 1.5f);
    // Had this call restarted the notice, its scale would have gone back to 1; staying at 1.5
    // shows it was ignored.
    ui->YetersizYildizInfoGoster();  // ignored while showing
    EXPECT_FLOAT_EQ(notice->transform().localScale().x, 1.5f);
    // 2.1 s after the first call the notice has hidden itself and its routine has ended, which
    // lets the next call show it again from scale 1.
    Ilerle(1.7f);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_FALSE(ui->yetersizYildizInfoFunc.IsRunning());
    ui->YetersizYildizInfoGoster();
    EXPECT_TRUE(notice->activeSelf()) << "shows again after it closed";
    EXPECT_FLOAT_EQ(notice->transform().localScale().x, 1.0f);
}

TEST_F(HudTest, AnimatedDatePulsesBothLabels) {
    BaslatHud();
    // The fourth argument is the number for the next-day label, and the last one asks for the
    // animation. The texts change at once; the pulses merely scale the labels and are back at 1
    // within 0.4 s.
    ui->TarihGoster(2, 1, 2024, 2, true);
    EXPECT_EQ(ui->tarih_txt->text, "02/01/2024");
    EXPECT_EQ(ui->nextDay_txt->text, "2");
    EXPECT_TRUE(eng::Tweens::IsTweening("tarih"));
    EXPECT_TRUE(eng::Tweens::IsTweening("next"));
    Ilerle(0.4f);
    EXPECT_FALSE(eng::Tweens::IsTweening("tarih"));
    EXPECT_FLOAT_EQ(ui->tarih_txt->transform().localScale().x, 1.0f);
}

}  // namespace
