/*
 * Checks where an edge marker sits on the screen, how far it is turned and which sprite it shows.
 * The fixture places a goal in front of a fixed camera; a test moves the goal, runs one frame and
 * compares the marker with positions worked out by hand. Screen positions are in pixels with y
 * upwards, and the border on which the marker travels lies 60 px inside the screen edge. The
 * screen size is global, so TearDown puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/Icons.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/markers/KosedeIcon.h"

namespace {

// The camera stands at the origin looking along +z with a 60° view, so on a 1280 x 720 screen a point
// (x, y, 1) shows 623.5 px per unit from the centre on both axes: directions on screen are those of (x, y).
class MarkerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Screen::SetSize({1280, 720});
        eng::Scene& s = engine.scene();
        s.BeginBuild();
        eng::GameObject* eye = s.CreateGameObject("Camera");
        eye->tag = eng::Camera::kMainCameraTag;
        eye->AddComponent<eng::Camera>();
        goal = s.CreateGameObject("Goal");
        eng::GameObject* canvas = eng::UI::CreateCanvas("Markers");
        rect = eng::UI::CreateRect(&canvas->transform(), "Marker", eng::Anchors::Center({0, 0}, {100, 100}));
        // The image is added before the marker. The fixture leaves the marker's own image handle
        // alone, and ShowsArrow reads the sprite through it.
        rect->gameObject()->AddComponent<eng::Image>();
        marker = rect->gameObject()->AddComponent<KosedeIcon>();
        marker->arrow = content::SolidSprite({1, 0.8f, 0.2f, 1}, 64, 64, content::SpriteShape::Arrow);
        marker->point = content::SolidSprite({1, 0.8f, 0.2f, 1}, 64, 64, content::SpriteShape::Ring);
        marker->target = goal;
        s.EndBuild();
    }
    void TearDown() override { eng::Screen::SetSize(eng::Screen::kHeadlessSize); }

    void Frame() { engine.Advance(1.0f / 60.0f); }
    // The marker's turn about the screen's forward axis, degrees counter-clockwise.
    float Turn() const {
        const glm::vec3 x = marker->transform().localRotation() * glm::vec3(1, 0, 0);
        return glm::degrees(std::atan2(x.y, x.x));
    }
    bool ShowsArrow() const { return marker->image.get()->sprite == marker->arrow; }

    eng::Engine engine;
    eng::GameObject* goal = nullptr;
    eng::RectTransform* rect = nullptr;
    KosedeIcon* marker = nullptr;
};

TEST_F(MarkerFixture, SitsOnTheBorderTurnedTowardsTheTarget) {
    struct Case {
        const char* what;
        glm::vec3 goal;
        glm::vec2 at;
        float turn;
    };
    // The border lies 580 px sideways and 300 px up or down from the centre (640, 360). Direction
    // (1, 2) reaches 300 px up at 150 px right, giving (790, 660). Direction (4, -1) reaches 580
    // px right at 145 px down, giving (1220, 215). A goal straight behind has no sideways
    // direction and is expected at the bottom.
    const Case cases[] = {
        {"straight above", {0, 100, 1}, {640, 660}, 0},
        {"straight right", {100, 0, 1}, {1220, 360}, -90},
        {"straight left", {-100, 0, 1}, {60, 360}, 90},
        {"straight below", {0, -100, 1}, {640, 60}, 180},
        // (1, 2): through the top border, half of the way from the centre to the corner.
        {"above, a little right", {2, 4, 1}, {790, 660}, -26.565f},
        // (4, -1): through the right border, a quarter of the half-height down.
        {"right, a little low", {4, -1, 1}, {1220, 215}, -104.036f},
        // Behind and to the left projects right of the centre: the marker takes the left border.
        {"behind, left", {-3, 0, -3}, {60, 360}, 90},
        {"behind, right", {3, 0, -3}, {1220, 360}, -90},
        {"behind, above", {0, 3, -3}, {640, 660}, 0},
        {"straight behind", {0, 0, -5}, {640, 60}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        goal->transform().SetPosition(c.goal);
        Frame();
        const glm::vec2 at = rect->ScreenCenter();
        EXPECT_NEAR(at.x, c.at.x, 0.5f);
        EXPECT_NEAR(at.y, c.at.y, 0.5f);
        // Takes the difference modulo 360, so that -180 and 180 count as the same turn.
        const float d = std::remainder(Turn() - c.turn, 360.0f);
        EXPECT_NEAR(d, 0.0f, 0.05f) << "turned " << Turn();
        EXPECT_TRUE(ShowsArrow());
        EXPECT_FALSE(marker->view);
    }
}

TEST_F(MarkerFixture, OnScreenItShowsThePointUnturnedAndOffAgainTheArrow) {
    goal->transform().SetPosition({100, 0, 1});
    Frame();
    ASSERT_TRUE(ShowsArrow());

    goal->transform().SetPosition({0.5f, -0.25f, 1});
    Frame();
    EXPECT_TRUE(marker->view);
    EXPECT_EQ(marker->image.get()->sprite, marker->point);
    EXPECT_NEAR(Turn(), 0.0f, 1e-3f);
    // 0.5 units x 623.54 px puts the marker 311.8 px right of the centre, and 0.25 units put it
    // 155.9 px below: about (951.8, 204.1), directly over the goal.
    EXPECT_NEAR(rect->ScreenCenter().x, 640 + 0.5f * 623.54f, 0.5f);
    EXPECT_NEAR(rect->ScreenCenter().y, 360 - 0.25f * 623.54f, 0.5f);

    goal->transform().SetPosition({0, -100, 1});
    Frame();
    EXPECT_TRUE(ShowsArrow());
    // Pointing down may come out as 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::abs(Turn()), 180.0f, 0.05f);
}

TEST_F(MarkerFixture, FollowsTheScreenWhenThePhoneTurns) {
    goal->transform().SetPosition({100, 0, 1});
    Frame();
    ASSERT_NEAR(rect->ScreenCenter().x, 1220, 0.5f);

    eng::Screen::SetSize({720, 1280});  // turned to portrait
    Frame();
    EXPECT_EQ(marker->screeenSize, glm::vec2(720, 1280));
    EXPECT_EQ(marker->half, glm::vec2(360, 640));
    // The border box is 720 - 120 = 600 wide and 1280 - 120 = 1160 high; rate is its width divided
    // by its diagonal, about 0.459. It has to be recomputed along with half when the screen turns.
    EXPECT_NEAR(marker->rate, 600.0f / std::sqrt(600.0f * 600.0f + 1160.0f * 1160.0f), 1e-5f);
    EXPECT_NEAR(rect->ScreenCenter().x, 660, 0.5f);
    EXPECT_NEAR(rect->ScreenCenter().y, 640, 0.5f);

    goal->transform().SetPosition({0, 100, 1});
    Frame();
    EXPECT_NEAR(rect->ScreenCenter().x, 360, 0.5f);
    EXPECT_NEAR(rect->ScreenCenter().y, 1220, 0.5f);
}

TEST_F(MarkerFixture, WithoutATargetItStaysWhereItIs) {
    goal->transform().SetPosition({100, 0, 1});
    Frame();
    const glm::vec2 at = rect->ScreenCenter();
    marker->target = nullptr;
    goal->transform().SetPosition({0, 100, 1});
    Frame();
    // A marker that still followed the goal would now be at the top, (640, 660). Exact equality
    // holds only if nothing moved it.
    EXPECT_EQ(rect->ScreenCenter(), at);
}

}  // namespace
