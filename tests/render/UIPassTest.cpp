// The UI pass: plain, font and sprite quads, clipping, rotation, radial fills and batching.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIDrawList.h"

using namespace rt;

namespace {

// Sets only the corners and the colour. All else keeps the UIQuad defaults, and tests add a
// texture, clip, rotation or fill to the copy they get.
eng::UIQuad Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color) {
    eng::UIQuad q;
    q.min = min;
    q.max = max;
    q.color = color;
    return q;
}

class UIPassTest : public RenderTest {
protected:
    // Renders `list` over the scene, with the screen size set to the frame size so that one UI
    // unit is one pixel. The list is kept between calls, so a test that draws several pictures
    // must clear or change the quads itself.
    eng::FrameImage Draw() {
        list.screenSize = {kW, kH};
        return Render(LookView({0, 0, -5}, {0, 0, 0}), &list);
    }
    eng::UIDrawList list;
};

}  // namespace

TEST_F(UIPassTest, QuadsLandOnTheirPixelsWithBottomLeftOrigin) {
    list.quads.push_back(Rect({10, 10}, {30, 20}, {1, 0, 0, 1}));
    list.quads.push_back(Rect({0, 0}, {kW, kH}, {0, 0, 1, 0.5f}));  // half-transparent on top of everything
    auto img = Draw();
    // Both points lie under the half-transparent blue quad, which blends over what was listed
    // before it. At (15, 15) that is the red quad; (15, 25) is above red's top edge at 20, so the
    // sky shows through.
    EXPECT_TRUE(Near(At(img, 15, 15), 0.5f * glm::vec3(0, 0, 1) + 0.5f * glm::vec3(1, 0, 0), 2));
    EXPECT_TRUE(Near(At(img, 15, 25), 0.5f * glm::vec3(0, 0, 1) + 0.5f * glm::vec3(kSky), 2));
    EXPECT_EQ(renderer().stats().drawCalls, 1);  // plain quads share one call
}

TEST_F(UIPassTest, ClipRectCutsQuadsAndEmptyClipDrawsNothing) {
    eng::UIQuad q = Rect({0, 0}, {100, 100}, {1, 0, 0, 1});
    q.clipped = true;
    // Leaves only 20 to 40 of the quad on both axes, so (30, 30) is red while (10, 10) and (50,
    // 50), though inside the quad, stay sky.
    q.clip = {{20, 20}, {40, 40}};
    list.quads.push_back(q);
    // The green quad has the same corners as the red one, so only its clip can keep it off the
    // screen. The point (60, 70) checked below lies right on the empty clip's line.
    q.clip = {{60, 60}, {60, 90}};  // zero width
    q.color = {0, 1, 0, 1};
    list.quads.push_back(q);
    auto img = Draw();
    EXPECT_TRUE(Near(At(img, 30, 30), {1, 0, 0}));
    EXPECT_TRUE(Near(At(img, 10, 10), glm::vec3(kSky)));
    EXPECT_TRUE(Near(At(img, 50, 50), glm::vec3(kSky)));
    EXPECT_TRUE(Near(At(img, 60, 70), glm::vec3(kSky)));
}

TEST_F(UIPassTest, SpriteIsShownUprightAndTintedAndFontCoverageIsAlpha) {
    // 2x2 sprite, top row red, bottom row blue.
    eng::Sprite sprite("flag", 2, 2);
    // Indexed by sprite row, and row 0 is the top one, so red must end up at the higher screen y.
    const uint8_t rows[2][4] = {{255, 0, 0, 255}, {0, 0, 255, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) std::copy(rows[y], rows[y] + 4, sprite.pixel(x, y));
    eng::UIQuad s = Rect({0, 0}, {40, 40}, {1, 1, 1, 1});
    s.texture = eng::UITexture::Sprite;
    s.sprite = &sprite;
    list.quads.push_back(s);

    eng::FontAtlas atlas;
    atlas.width = atlas.height = 4;
    // One coverage byte for each of the 4 x 4 texels, all about half covered.
    atlas.pixels.assign(16, 128);
    eng::UIQuad f = Rect({100, 0}, {140, 40}, {1, 1, 0, 1});
    f.texture = eng::UITexture::Font;
    f.atlas = &atlas;
    list.quads.push_back(f);

    auto img = Draw();
    // Heights 35 and 5 are far from the seam at y = 20, where filtering could mix the two rows.
    EXPECT_TRUE(Near(At(img, 20, 35), {1, 0, 0}, 4));
    EXPECT_TRUE(Near(At(img, 20, 5), {0, 0, 1}, 4));
    // Coverage 128 gives an alpha of about 0.502, so the quad's yellow and the sky mix almost
    // evenly.
    const float a = 128.0f / 255.0f;
    EXPECT_TRUE(Near(At(img, 120, 20), a * glm::vec3(1, 1, 0) + (1 - a) * glm::vec3(kSky), 3));
    // Font and sprite quads share a call while their textures stay the same.
    EXPECT_EQ(renderer().stats().drawCalls, 1);

    // Changing the sprite's pixels (and version) shows the new picture.
    std::fill(sprite.pixels.begin(), sprite.pixels.end(), 255);
    // The sprite keeps its address and size, so the raised version is what marks the uploaded
    // picture as out of date.
    sprite.MarkChanged();
    img = Draw();
    EXPECT_TRUE(Near(At(img, 20, 35), {1, 1, 1}, 4));
}

// A picture the game paints itself is painted for its upload and holds no pixels after it; another
// painted picture later at the same address, of the same size and version, still shows its own.
TEST_F(UIPassTest, PaintedSpriteKeepsNoPixelsOnceUploaded) {
    int paints = 0;
    // Builds a painter that fills row 0 with `top` and row 1 with `bottom`. The colours are
    // captured by value because the painter runs after this call has returned; the counter is
    // captured by reference so that the test sees every run.
    auto paintRows = [&paints](glm::u8vec4 top, glm::u8vec4 bottom) {
        return [&paints, top, bottom](eng::Sprite& s) {
            ++paints;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) {
                    const glm::u8vec4 c = y == 0 ? top : bottom;
                    std::copy(&c.x, &c.x + 4, s.pixel(x, y));
                }
        };
    };
    eng::Sprite sprite =
        eng::Sprite::Painted("flag", 2, 2, -1, -1, paintRows({255, 0, 0, 255}, {0, 0, 255, 255}));
    // A painted sprite counts as valid even while it holds no pixels.
    ASSERT_TRUE(sprite.valid());
    EXPECT_TRUE(sprite.pixels.empty());
    eng::UIQuad q = Rect({0, 0}, {40, 40}, {1, 1, 1, 1});
    q.texture = eng::UITexture::Sprite;
    q.sprite = &sprite;
    list.quads.push_back(q);
    // The second frame must reuse the upload: the paint count stays at 1 and the colours stay
    // right although the pixels are gone.
    for (int frame = 0; frame < 2; ++frame) {
        auto img = Draw();
        EXPECT_TRUE(Near(At(img, 20, 35), {1, 0, 0}, 4));
        EXPECT_TRUE(Near(At(img, 20, 5), {0, 0, 1}, 4));
        EXPECT_EQ(paints, 1);
        EXPECT_TRUE(sprite.pixels.empty());
    }
    // Assigning to the same object keeps its address, so the quad in the list still points at it
    // and needs no change. The green picture and a count of 2 show that the old upload was not
    // reused.
    sprite = eng::Sprite::Painted("grass", 2, 2, -1, -1, paintRows({0, 255, 0, 255}, {0, 255, 0, 255}));
    auto img = Draw();
    EXPECT_TRUE(Near(At(img, 20, 35), {0, 1, 0}, 4));
    EXPECT_EQ(paints, 2);
}

TEST_F(UIPassTest, RotatedQuadTurnsAboutItsPivot) {
    eng::UIQuad q = Rect({60, 80}, {160, 100}, {1, 0, 0, 1});  // 100 x 20, centre (110, 90)
    // A quarter turn about the centre makes the quad cover x 100 to 120 and y 40 to 140. So (110,
    // 130) is covered only after the turn, and (150, 90) only before it.
    q.rotation = std::numbers::pi_v<float> / 2;
    q.pivot = {110, 90};
    list.quads.push_back(q);
    auto img = Draw();
    EXPECT_TRUE(Near(At(img, 110, 130), {1, 0, 0}));
    EXPECT_TRUE(Near(At(img, 150, 90), glm::vec3(kSky)));
}

// Compares the drawn pixels with UIQuad::RadialKeeps, so the renderer and the layout code must
// agree on which part of a fill is kept.
TEST_F(UIPassTest, RadialFillKeepsTheSameFragmentsAsTheLayoutRule) {
    struct Case {
        float amount, start;
        bool clockwise;
    };
    const float pi = std::numbers::pi_v<float>;
    for (Case c :
         {Case{0.25f, pi / 2, true}, Case{0.6f, -pi / 2, false}, Case{0.9f, 0, true}, Case{0.0f, 0, true}}) {
        SCOPED_TRACE(c.amount);
        list.quads.clear();
        eng::UIQuad q = Rect({100, 40}, {200, 140}, {1, 0, 0, 1});
        q.radialAmount = c.amount;
        q.radialStart = c.start;
        q.radialClockwise = c.clockwise;
        list.quads.push_back(q);
        auto img = Draw();
        int mismatches = 0;
        // Samples a grid of 10 x 10 points, ten pixels apart, all inside the quad.
        for (int y = 45; y < 140; y += 10)
            for (int x = 105; x < 200; x += 10) {
                // Maps the pixel centre to -1..1 across the quad, whose centre is (150, 90) and
                // half size 50. For x = 105 this gives (105.5 - 150) / 50 = -0.89.
                const glm::vec2 sq((x + 0.5f - 150) / 50, (y + 0.5f - 90) / 50);
                // Points near the slice edges may fall either way.
                const float da = std::abs(std::remainder(std::atan2(sq.y, sq.x) - c.start, 2 * pi));
                // The same for the far edge, which lies amount * 2 pi from the start, towards
                // smaller angles when clockwise. A clockwise quarter from pi / 2 thus ends at
                // angle 0.
                const float db = std::abs(std::remainder(
                    std::atan2(sq.y, sq.x) - c.start + (c.clockwise ? 1 : -1) * c.amount * 2 * pi, 2 * pi));
                // An amount of 0 has no slice edges, so no point is skipped and the whole quad
                // must stay undrawn.
                if (c.amount > 0 && (da < 0.05f || db < 0.05f)) continue;
                const bool red = Near(At(img, x, y), {1, 0, 0});
                mismatches += red != q.RadialKeeps(sq);
            }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(UIPassTest, TwoHundredWidgetsTakeOneCallPerTextureChange) {
    eng::Sprite a("a", 1, 1), b("b", 1, 1);
    a.pixels = {255, 255, 255, 255};
    b.pixels = {255, 255, 255, 255};
    for (int i = 0; i < 200; ++i) {
        // Lays out 20 columns and 10 rows of 10-pixel squares at a pitch of 15, so no two overlap.
        eng::UIQuad q = Rect({float(i % 20) * 15, float(i / 20) * 15},
                             {float(i % 20) * 15 + 10, float(i / 20) * 15 + 10}, {0.5f, 0.5f, 0.5f, 1});
        // Plain quads do not break a batch. Quads 0 to 149 share the first call with sprite `a`;
        // quad 150 needs another sprite texture, so it opens the second call, which also takes the
        // plain quads up to 199.
        if (i == 100) {
            q.texture = eng::UITexture::Sprite;
            q.sprite = &a;
        }
        if (i == 150) {
            q.texture = eng::UITexture::Sprite;
            q.sprite = &b;
        }
        list.quads.push_back(q);
    }
    Draw();
    EXPECT_EQ(renderer().stats().uiQuads, 200);
    EXPECT_EQ(renderer().stats().drawCalls, 2);  // the second sprite starts a new call
}

TEST_F(UIPassTest, WorldCanvasIsDepthTestedAgainstTheSceneAndCulledBehindTheCamera) {
    // A 100 x 100 unit canvas over x, y in -1..1 at z = 0, and a grey wall hiding its left half.
    eng::UIWorldCanvas canvas;
    // The scale applies first, then the shift: canvas point (0, 0) lands on (-1, -1) and (100,
    // 100) on 100 * 0.02 - 1 = 1 for both axes.
    canvas.toWorld = glm::translate(glm::mat4(1.0f), glm::vec3(-1, -1, 0)) *
                     glm::scale(glm::mat4(1.0f), glm::vec3(0.02f, 0.02f, 1.0f));
    canvas.quadCount = 1;
    list.worldQuads.push_back(Rect({0, 0}, {100, 100}, {1, 0, 0, 1}));
    list.worldCanvases.push_back(canvas);
    // The wall stands at z = -1, between the camera at z = -5 and the canvas at z = 0, so the
    // depth test must hide what is behind it.
    AddRenderer("Wall", BoxMesh(), {0.5f, 0.5f, 0.5f, 1}, {-1.5f, 0, -1}, {3, 4, 0.1f}, false, true);
    list.screenSize = {kW, kH};

    auto img = Render(LookView({0, 0, -5}, {0, 0, 0}), &list);
    EXPECT_TRUE(Near(At(img, kW / 2 + 20, kH / 2), {1, 0, 0}));
    EXPECT_TRUE(Near(At(img, kW / 2 - 20, kH / 2), {0.5f, 0.5f, 0.5f}, 4));
    EXPECT_TRUE(Near(At(img, kW - 5, kH / 2), glm::vec3(kSky)));

    // Turned away, nothing of the canvas shows (no mirrored ghost from behind the eye).
    img = Render(LookView({0, 0, -5}, {0, 0, -10}), &list);
    for (int x = 0; x < kW; x += 16)
        for (int y = 0; y < kH; y += 16) ASSERT_FALSE(Near(At(img, x, y), {1, 0, 0}, 40)) << x << "," << y;

    // Without a scene view (a UI-only frame) world quads are left out.
    renderer().BeginFrame({kW, kH}, kSky);
    renderer().DrawUI(list);
    // This pixel was red in the first frame, so sky here means the canvas was skipped.
    EXPECT_TRUE(Near(At(renderer().ReadFrame(), kW / 2 + 20, kH / 2), glm::vec3(kSky)));
}

namespace {

// A 60 x 40 picture with a 10-pixel border whose pixels all differ (a colour ramp and cut corners), and
// its middle columns and rows alike: `sliced` stores only the borders and one middle column and row.
constexpr int kPicW = 60, kPicH = 40, kSlice = 10;
// Maps a column or row of the full picture to its stored one. For full = 60, 0 to 10 stay as they
// are, 11 to 49 all become 10, and 50 to 59 become 11 to 20.
int StoredIndex(int i, int full) {
    return i <= kSlice ? i : i >= full - kSlice ? i - (full - 2 * kSlice - 1) : kSlice;
}
// Red rises by 11 per column and green by 10 per row, more than the comparison's tolerance of 2,
// so a border shifted by a pixel shows. With sx and sy at most 20, red and green peak at 240 and
// 230 and do not wrap. The 3 x 3 corners are transparent.
void PaintStored(int sx, int sy, uint8_t* p) {
    p[0] = uint8_t(20 + sx * 11);
    p[1] = uint8_t(30 + sy * 10);
    p[2] = uint8_t((sx * 7 + sy * 13) % 256);
    p[3] = (sx < 3 || sx > 2 * kSlice - 3) && (sy < 3 || sy > 2 * kSlice - 3) ? 0 : 255;
}

}  // namespace

TEST_F(UIPassTest, SlicedSpriteLooksLikeTheWholePictureAtAnySizeFillAndTurn) {
    eng::Sprite whole("whole", kPicW, kPicH);
    for (int y = 0; y < kPicH; ++y)
        for (int x = 0; x < kPicW; ++x) PaintStored(StoredIndex(x, kPicW), StoredIndex(y, kPicH), whole.pixel(x, y));
    eng::Sprite sliced = eng::Sprite::Sliced("sliced", kPicW, kPicH, kSlice, kSlice);
    ASSERT_TRUE(sliced.valid());
    // Each side stores 10 + 1 + 10 = 21 pixels of four bytes.
    ASSERT_EQ(sliced.pixels.size(), size_t(21 * 21 * 4));
    for (int y = 0; y < 2 * kSlice + 1; ++y)
        for (int x = 0; x < 2 * kSlice + 1; ++x) PaintStored(x, y, sliced.pixel(x, y));

    struct Case {
        const char* what;
        // The default corners show the picture upright, since v = 0 is its top row.
        glm::vec2 min, max, uvBottomLeft{0, 1}, uvTopRight{1, 0};
        float rotation = 0, radial = 1;
    };
    // The cut fills end inside a border: u = 0.9 is column 54 of 60, past the right border's start
    // at 50, and v from 1 to 0.9 covers the last 4 of 40 rows. The corners shrink by the same
    // share, so the scale stays that of the full 120 x 80 quad.
    const Case cases[] = {
        {"its own size", {20, 30}, {80, 70}},
        {"stretched", {10, 10}, {300, 170}},
        {"shrunk", {40, 40}, {70, 58}},
        {"mirrored", {20, 30}, {140, 110}, {1, 1}, {0, 0}},
        {"a horizontal fill cut inside the right border", {20, 30}, {20 + 120 * 0.9f, 110}, {0, 1}, {0.9f, 0}},
        {"a vertical fill cut inside the lower border", {20, 30}, {140, 30 + 80 * 0.1f}, {0, 1}, {1, 0.9f}},
        {"turned", {60, 40}, {260, 140}, {0, 1}, {1, 0}, 0.5f},
        {"a radial fill", {60, 20}, {260, 160}, {0, 1}, {1, 0}, 0, 0.62f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::FrameImage images[2];
        // Draws the same quad twice, first with the whole picture as the reference and then with
        // the sliced one.
        for (int k = 0; k < 2; ++k) {
            list.quads.clear();
            eng::UIQuad q = Rect(c.min, c.max, {1, 1, 1, 1});
            q.texture = eng::UITexture::Sprite;
            q.sprite = k == 0 ? &whole : &sliced;
            q.uvBottomLeft = c.uvBottomLeft;
            q.uvTopRight = c.uvTopRight;
            q.rotation = c.rotation;
            q.pivot = 0.5f * (c.min + c.max);
            q.radialAmount = c.radial;
            q.radialStart = 0.3f;
            list.quads.push_back(q);
            images[k] = Draw();
        }
        // Two empty frames would also agree, so the pixels that differ from the sky are counted as
        // well.
        int differ = 0, shown = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint8_t* a = images[0].At(x, y);
                const uint8_t* b = images[1].At(x, y);
                int d = 0;
                for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(int(a[i]) - int(b[i])));
                differ += d > 2;
                shown += !Near(At(images[0], x, y), glm::vec3(kSky), 1);
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(shown, 100);  // the picture is there at all
    }
    // The pieces of a sliced quad stay in one call.
    EXPECT_EQ(renderer().stats().drawCalls, 1);
}
