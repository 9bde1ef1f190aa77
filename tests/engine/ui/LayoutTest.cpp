/*
 * Pins down, with exact numbers, how a canvas scale is chosen, where anchored widgets land in
 * screen pixels, and how text is broken into lines and glyphs. The widget tests create rects under
 * the fixture's canvas and read the results straight back, with no engine step in between. The
 * text tests need no canvas: they fill a TextLayoutSettings, call LayoutText and inspect the
 * returned lines and glyphs, reusing one settings object so that each check changes only what it
 * names. They skip themselves when the default font cannot be loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/epsilon.hpp>

#include "UITestSupport.h"
#include "engine/ui/Font.h"

namespace eng {
namespace {

using test::ExpectRectNear;
using test::UIFixture;

using LayoutTest = UIFixture;

// At 3840 x 540 the width ratio is 2 and the height ratio 0.5. Their logarithms cancel at a blend
// of 0.5, giving 1, where a plain average would give 1.25.
TEST(CanvasScale, BlendsWidthAndHeightOnALogScale) {
    const glm::vec2 ref(1920, 1080);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(ref, 0.5f, {1920, 1080}), 1.0f);
    // Both ratios are 2/3 here, so the blend weight makes no difference.
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(ref, 0.5f, {1280, 720}), 2.0f / 3.0f);
    EXPECT_NEAR(Canvas::ScaleFactorFor(ref, 0.5f, {3840, 540}), 1.0f, 1e-6);  // twice as wide, half as tall
    // Blend 0 follows the width alone and blend 1 the height alone.
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(ref, 0.0f, {3840, 540}), 2.0f);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(ref, 1.0f, {3840, 540}), 0.5f);
    // An empty screen has no usable ratio (the logarithm of 0 is not finite), so the factor must
    // fall back to 1.
    EXPECT_FLOAT_EQ(Canvas::ScaleFactorFor(ref, 0.5f, {0, 0}), 1.0f);
}

// The same widgets on a 16:9 screen and on a wider phone screen: anchors keep each widget at its edge.
TEST_F(LayoutTest, AnchorsAndPivotPlaceWidgetsOnTwoScreens) {
    // The expected rect is a plain function pointer, so the lambdas below cannot capture and must
    // get the screen size and scale as arguments.
    struct Case {
        const char* name;
        Anchors anchors;
        // expected screen rect for screen size (w, h) and scale factor s
        UIRect (*expected)(float w, float h, float s);
    };
    const Case cases[] = {
        {"bottom_left", Anchors::At({0, 0}, {10, 20}, {100, 50}, {0, 0}),
         [](float, float, float s) {
             return UIRect{glm::vec2(10, 20) * s, glm::vec2(110, 70) * s};
         }},
        {"top_right", Anchors::At({1, 1}, {-10, -10}, {200, 100}, {1, 1}),
         [](float w, float h, float s) {
             // The pivot is the widget's top right corner, 10 units in from the screen's. The far
             // edges are therefore 10 + 200 = 210 and 10 + 100 = 110 units in.
             return UIRect{{w - 210 * s, h - 110 * s}, {w - 10 * s, h - 10 * s}};
         }},
        {"centre", Anchors::Center({0, 100}, {300, 80}),
         [](float w, float h, float s) {
             // The centre sits 100 units above the screen's and the height is 80, so the edges are
             // at 100 - 40 = 60 and 100 + 40 = 140.
             return UIRect{{w / 2 - 150 * s, h / 2 + 60 * s}, {w / 2 + 150 * s, h / 2 + 140 * s}};
         }},
        {"stretch_insets", Anchors::Stretch({20, 30}, {40, 50}),
         [](float w, float h, float s) {
             // The first pair insets the left and bottom edges, the second pair the right and top.
             return UIRect{{20 * s, 30 * s}, {w - 40 * s, h - 50 * s}};
         }},
        {"top_strip",
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}},
         [](float w, float h, float s) {
             // The anchors span the full width, so a width delta of 0 means exactly as wide as the
             // screen. The pivot on the top edge makes the 120 units hang downwards.
             return UIRect{{0, h - 120 * s}, {w, h}};
         }},
    };
    const glm::ivec2 screens[] = {{1280, 720}, {2400, 1080}};
    for (glm::ivec2 screen : screens) {
        SetScreen(screen);
        // Read after SetScreen, because the factor changes with the screen; the offsets and sizes
        // in the table are in canvas units and must be multiplied by it.
        float s = canvas->GetComponent<Canvas>()->scaleFactor();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(screen.x));
            RectTransform* rt = UI::CreateRect(root(), c.name, c.anchors);
            ExpectRectNear(rt->ScreenRect(), c.expected(float(screen.x), float(screen.y), s));
        }
    }
}

TEST_F(LayoutTest, ScaleAndRotationActAboutThePivotOnChildrenToo) {
    RectTransform* parent = UI::CreateRect(root(), "Panel", Anchors::Center({0, 0}, {400, 200}));
    RectTransform* child =
        UI::CreateRect(&parent->transform(), "Child", Anchors::At({0, 0}, {0, 0}, {100, 100}, {0, 0}));
    parent->transform().SetLocalScale({0.5f, 0.5f, 1});
    // Parent spans 760..1160 x 440..640 before scaling; scaled about its centre (960, 540).
    ExpectRectNear(parent->ScreenRect(), {{860, 490}, {1060, 590}});
    // The child starts at the parent's bottom left corner and its 100 units shrink to 50 pixels,
    // so the parent's scale moves it as well as resizing it.
    ExpectRectNear(child->ScreenRect(), {{860, 490}, {910, 540}});

    // Back to full size, so that only the rotation acts on the numbers below.
    parent->transform().SetLocalScale({1, 1, 1});
    parent->transform().SetLocalEulerAngles({0, 0, 90});  // counter-clockwise
    // Relative to the pivot the child's centre is (-150, -50). A quarter turn counter-clockwise
    // maps (x, y) to (-y, x), giving (50, -150) and so (1010, 390).
    glm::vec2 c = child->ScreenCenter();                  // (810, 490) turned about (960, 540)
    EXPECT_NEAR(c.x, 1010, 0.01f);
    EXPECT_NEAR(c.y, 390, 0.01f);
}

TEST_F(LayoutTest, SizeWithCurrentAnchorsAndScreenPosition) {
    SetScreen({1280, 720});
    RectTransform* bar = UI::CreateRect(root(), "Bar", {{0.25f, 0}, {0.75f, 0}, {0.5f, 0}, {0, 0}, {0, 40}});
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1200);
    EXPECT_FLOAT_EQ(bar->size().x, 1200);
    // The anchors span half of a canvas 1920 units wide, which is 960. sizeDelta holds only the
    // difference from that span, here 240.
    EXPECT_FLOAT_EQ(bar->sizeDelta.x, 1200 - 960);

    RectTransform* marker = UI::CreateRect(root(), "Marker", Anchors::At({0, 0}, {0, 0}, {50, 50}));
    // The position is in pixels, not canvas units: on this screen 640 pixels are 960 units, so a
    // missing conversion would show here.
    marker->SetScreenPosition({640, 660});
    glm::vec2 c = marker->ScreenCenter();
    EXPECT_NEAR(c.x, 640, 1e-3);
    EXPECT_NEAR(c.y, 660, 1e-3);
}

TEST(TextLayout, WrapsAlignsAndBreaksLines) {
    FontRef font = Font::Default();
    if (!font) GTEST_SKIP() << "DejaVu Sans not installed";
    TextLayoutSettings s;
    s.fontSize = 20;
    s.box = {200, 100};
    s.alignment = TextAnchor::UpperCenter;
    TextLayout one = LayoutText("word", s);
    ASSERT_EQ(one.lines.size(), 1u);
    // A line's x is its left edge in the box, so centring puts half of the unused width before it.
    EXPECT_NEAR(one.lines[0].x, (200 - one.lines[0].width) / 2, 1e-3);
    EXPECT_LT(one.lines[0].baseline, 100);

    // Each word fits, two do not: one per line, and no line exceeds the box.
    std::string words = "aaaaaa bbbbbb cccccc";
    // Measured from the font itself, so the box widths below hold whatever the exact glyph widths
    // are.
    float wordWidth = LayoutText("aaaaaa", s).lines[0].width;
    s.box.x = wordWidth * 1.5f;
    TextLayout wrapped = LayoutText(words, s);
    ASSERT_EQ(wrapped.lines.size(), 3u);
    for (const TextLine& l : wrapped.lines) EXPECT_LE(l.width, s.box.x + 1e-3);
    // Baselines are measured upwards, so the first line has the largest one.
    EXPECT_GT(wrapped.lines[0].baseline, wrapped.lines[1].baseline);

    // A word longer than the box breaks inside; without wrapping it stays one line.
    s.box.x = wordWidth * 0.5f;
    EXPECT_GE(LayoutText("aaaaaa", s).lines.size(), 2u);
    s.wrap = false;
    EXPECT_EQ(LayoutText("aaaaaa", s).lines.size(), 1u);

    // Explicit breaks, and truncation keeps only what fits vertically.
    s.box = {500, 30};
    // Three lines at size 20 do not fit in a height of 30, yet without truncation all of them are
    // kept and overflow.
    EXPECT_EQ(LayoutText("a\nb\nc", s).lineCount, 3);
    s.truncate = true;
    EXPECT_EQ(LayoutText("a\nb\nc", s).lineCount, 1);
}

TEST(TextLayout, GlyphsComeFromTheAtlasWithoutRebakingAndMissingOnesFallBack) {
    FontRef font = Font::Default();
    if (!font) GTEST_SKIP() << "DejaVu Sans not installed";
    TextLayoutSettings s;
    s.fontSize = 30;
    // Turkish letters, the euro sign and the ellipsis are baked at load.
    uint64_t version = font->atlas().version;
    TextLayout t = LayoutText("ĞğİıŞş €…$ çÖü", s);
    // The version changes when glyphs are added to the atlas, so an equal value shows that none of
    // these letters had to be baked.
    EXPECT_EQ(font->atlas().version, version);
    EXPECT_EQ(t.glyphs.size(), 12u);  // spaces draw nothing
    for (const LaidGlyph& g : t.glyphs) {
        EXPECT_LT(g.min.x, g.max.x);
        EXPECT_GE(g.uvBottomLeft.x, 0);
        EXPECT_LE(g.uvTopRight.x, 1);
        EXPECT_GT(g.uvBottomLeft.y, g.uvTopRight.y);  // v counts rows from the top
    }
    // Other letters the face has are baked on first use.
    TextLayout cyrillic = LayoutText("\xD0\x96", s);  // U+0416
    // The same counter must rise now, which also shows that the equality above was a real check.
    EXPECT_GT(font->atlas().version, version);
    ASSERT_EQ(cyrillic.glyphs.size(), 1u);
    // A code point the face lacks is drawn as U+FFFD.
    TextLayout missing = LayoutText("\xE4\xB8\xAD", s);  // U+4E2D
    TextLayout replacement = LayoutText("\xEF\xBF\xBD", s);
    ASSERT_EQ(missing.glyphs.size(), 1u);
    ASSERT_EQ(replacement.glyphs.size(), 1u);
    // Equal atlas coordinates mean that both strings draw the same glyph.
    EXPECT_EQ(missing.glyphs[0].uvBottomLeft, replacement.glyphs[0].uvBottomLeft);
}

TEST(TextLayout, ColouredRunsFollowTheLabelAlphaAndSizeTagsScale) {
    FontRef font = Font::Default();
    if (!font) GTEST_SKIP() << "DejaVu Sans not installed";
    TextLayoutSettings s;
    s.fontSize = 20;
    s.color = {1, 1, 1, 0.5f};
    TextLayout t = LayoutText("a<color=red>b</color><size=40>c</size>", s);
    ASSERT_EQ(t.glyphs.size(), 3u);
    EXPECT_EQ(t.glyphs[0].color, Color(1, 1, 1, 0.5f));
    // The tag supplies red, while the label's alpha of 0.5 still applies, so fading a label fades
    // its coloured parts too.
    EXPECT_EQ(t.glyphs[1].color, Color(1, 0, 0, 0.5f));
    float h20 = t.glyphs[0].max.y - t.glyphs[0].min.y;
    // The same letter is laid out at both sizes, since "c" and "a" need not be equally tall.
    TextLayout big = LayoutText("<size=40>a</size>", s);
    EXPECT_NEAR(big.glyphs[0].max.y - big.glyphs[0].min.y, 2 * h20, 0.05f * h20);
}

TEST(FontLoad, MissingOrBadFileGivesAClearError) {
    std::string error;
    EXPECT_EQ(Font::Load("no/such/font.ttf", &error), nullptr);
    EXPECT_NE(error.find("not found"), std::string::npos);
    // 64 bytes of the value 7 are long enough to be looked at but carry no font header.
    EXPECT_EQ(Font::FromMemory(std::vector<uint8_t>(64, 7), "junk", &error), nullptr);
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
}

}  // namespace
}  // namespace eng
