// The game scene's HUD as the data builds it: every field wired, the first start shown.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/state/StateFixture.h"
#include "game/ui/TutorialKontrol.h"

using namespace statetest;

namespace {

// Baslat is not called in this suite: the scene comes from the registered content, and the fixture
// supplies the engine, the empty data folder and the preferences. The fixture's ui and dc pointers
// therefore stay null, and the tests look the objects up themselves.
class HudDataTest : public StateFixture {};

TEST_F(HudDataTest, GameSceneWiresTheHudAndShowsTheFirstStart) {
    // Scenes have to be registered before one can be loaded by its index.
    content::RegisterScenes(*engine);
    ASSERT_TRUE(engine->LoadSceneNow(1)) << "the game scene builds";
    UIKontrol* u = eng::FindObjectOfType<UIKontrol>(true);
    ASSERT_NE(u, nullptr);
    // These are ASSERTs because the lines below dereference the fields; a missing one must stop
    // the test instead of crashing it.
    ASSERT_TRUE(u->coin_txt && u->energi_txt && u->currentHotelYildiz_txt && u->tarih_txt && u->nextDay_txt);
    ASSERT_TRUE(u->canvas && u->paraPrefab && u->yetersizYildizInfoPNL);
    ASSERT_EQ(u->allYildizBar.size(), 5u);
    for (auto& b : u->allYildizBar) ASSERT_TRUE(b);
    const YildizPNL& p = u->yildizPNL;
    ASSERT_TRUE(p.yildizPNL && p.yildizPNLBar && p.yourStarPoint_txt);
    ASSERT_EQ(p.allYildizFullDegeri_txt.size(), 5u);
    ASSERT_EQ(p.allYildizGrafik.size(), 5u);
    EXPECT_NE(u->coin_txt->transform().parent(), nullptr) << "the coin label sits in its badge";

    EXPECT_EQ(u->coin_txt->text, "250");
    EXPECT_EQ(u->energi_txt->text, "50");
    EXPECT_EQ(u->currentHotelYildiz_txt->text, "1000");
    EXPECT_EQ(u->tarih_txt->text, "01/01/2024");
    EXPECT_EQ(u->nextDay_txt->text, "1");
    // With 1000 points per bar, the starting 1000 points fill the first bar exactly and leave the
    // second empty.
    EXPECT_FLOAT_EQ(u->allYildizBar[0]->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(u->allYildizBar[1]->fillAmount, 0.0f);
    EXPECT_FALSE(p.yildizPNL->activeSelf());
    EXPECT_FALSE(u->yetersizYildizInfoPNL->activeSelf());

    DataController* d = DataController::instance.get();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->allOda.size(), size_t(kOdaSayisi));
    // Saves are written in the background, so the writer has to finish before the file is looked
    // for. Room 13 is the last of the 14.
    DataController::KayitlariBekle();
    EXPECT_TRUE(std::filesystem::exists(OdaYolu(13)));

    // The star badge opens the panel; its close control shuts it.
    std::string neden;
    // A fixed size makes the layout, and so what covers what, independent of the machine. The
    // override is static and would carry over into later tests, hence the reset at the end.
    eng::UISystem::SetScreenSizeOverride(glm::ivec2(1280, 720));
    // A first start asks for the hotel's name over everything; then the joystick hint shows.
    engine->Advance(0.5f);
    // On failure LocateControl writes the reason into neden, here the name of the panel lying on
    // top.
    EXPECT_FALSE(eng::UISystem::Get().LocateControl("StarBadge", neden));
    EXPECT_EQ(neden, "covered by otelAdiPNL");
    // Both overlays have to be closed in this order, name panel first and then the joystick hint,
    // before the badge can be reached.
    u->OtelAdiPNLOKBTN();
    ASSERT_NE(TutorialKontrol::instance.get(), nullptr);
    TutorialKontrol::instance->JoyTutorialCikisBTN();
    engine->Advance(0.1f);
    EXPECT_TRUE(eng::UISystem::Get().LocateControl("StarBadge", neden)) << neden;
    u->YildizPNLBTN();
    engine->Advance(0.5f);
    EXPECT_TRUE(p.yildizPNL->activeSelf());
    EXPECT_TRUE(eng::UISystem::Get().LocateControl("YildizPNL/Close", neden)) << neden;
    u->YildizPNLKapat();
    EXPECT_FALSE(p.yildizPNL->activeSelf());

    d->ParaDegisimi(100, true);
    engine->Advance(0.3f);
    // Counts the canvas children whose names start with "Para"; rfind with position 0 is a prefix
    // test, and its bool adds 0 or 1.
    size_t paralar = 0;
    for (eng::Transform* c : u->canvas->transform().children())
        paralar += c->gameObject()->name.rfind("Para", 0) == 0;
    EXPECT_EQ(paralar, 10u) << "ten coins fly under the HUD canvas";
    // The label reaches 250 + 100 = 350 once the delay and the count have run out.
    engine->Advance(2.0f);
    EXPECT_EQ(u->coin_txt->text, "350");
    eng::UISystem::SetScreenSizeOverride(std::nullopt);
}

// Any count the saturating sums allow (up to 2,147,483,647, with separators while it counts) stays
// inside its badge and clear of the next one; a short count keeps the full size.
TEST_F(HudDataTest, LongCountsShrinkToFitTheirBadges) {
    content::RegisterScenes(*engine);
    ASSERT_TRUE(engine->LoadSceneNow(1));
    UIKontrol* u = eng::FindObjectOfType<UIKontrol>(true);
    ASSERT_NE(u, nullptr);
    auto rectOf = [](const eng::GameObject* go) { return eng::ComputeCanvasRect(*go); };
    // Returns the box around the drawn glyphs, in canvas coordinates, by moving each glyph by the
    // label's corner. The box starts inside out so that the first glyph sets both corners; a text
    // without glyphs would return it that way. Calling Layout also refreshes laidOutFontSize,
    // which the checks below read.
    auto inkOf = [&](eng::Text* label) {
        const eng::UIRect r = rectOf(label->gameObject());
        const eng::TextLayout& l = label->Layout(r, 1.0f);
        eng::UIRect ink{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const eng::LaidGlyph& g : l.glyphs) {
            ink.min = glm::min(ink.min, r.min + g.min);
            ink.max = glm::max(ink.max, r.min + g.max);
        }
        return ink;
    };
    eng::GameObject* energyBadge = u->energi_txt->transform().parent()->gameObject();
    eng::GameObject* dateBadge = u->tarih_txt->transform().parent()->gameObject();
    struct Case {
        eng::Text* label;
        std::string text;
        eng::GameObject* next;  // the badge to its right
    };
    // The date badge is the neighbour to clear for energy; the star label has no neighbour to
    // test, hence nullptr.
    const Case cases[] = {
        {u->coin_txt.get(), "2147483647", energyBadge},
        {u->coin_txt.get(), "2,147,483,647", energyBadge},
        {u->coin_txt.get(), "1,234,567", energyBadge},
        {u->energi_txt.get(), "2,147,483,647", dateBadge},
        {u->currentHotelYildiz_txt.get(), "2,147,483,647", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.label->text = c.text;
        const eng::UIRect ink = inkOf(c.label);
        const eng::UIRect badge = rectOf(c.label->transform().parent()->gameObject());
        EXPECT_GE(ink.min.x, badge.min.x);
        EXPECT_LE(ink.max.x, badge.max.x);
        if (c.next) EXPECT_LT(ink.max.x, rectOf(c.next).min.x);
        // Strictly smaller proves that the text was shrunk rather than fitting by chance.
        EXPECT_LT(c.label->laidOutFontSize(), c.label->fontSize);
        EXPECT_GE(c.label->laidOutFontSize(), 20.0f) << "still readable";
    }
    u->coin_txt->text = "250";
    // Called for its layout pass alone; without it laidOutFontSize would still belong to the
    // previous text.
    inkOf(u->coin_txt.get());
    EXPECT_FLOAT_EQ(u->coin_txt->laidOutFontSize(), u->coin_txt->fontSize);

    // Through the game's own path: a gain to the largest count counts with separators, ends plain.
    DataController* d = DataController::instance.get();
    // 250 + 2147483647 does not fit in an int32, so the total stops at 2147483647, as the final
    // text shows.
    d->ParaDegisimi(2147483647, true);
    // 1.5 s falls in the middle of the count, when separators are shown; the further second lets
    // it end on plain digits.
    engine->Advance(1.5f);
    EXPECT_NE(u->coin_txt->text.find(','), std::string::npos) << u->coin_txt->text;
    EXPECT_LE(inkOf(u->coin_txt.get()).max.x, rectOf(energyBadge).min.x);
    engine->Advance(1.0f);
    EXPECT_EQ(u->coin_txt->text, "2147483647");
    EXPECT_LE(inkOf(u->coin_txt.get()).max.x, rectOf(energyBadge).min.x);
}

}  // namespace
