#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/camera/Screen.h"
#include "engine/input/Joystick.h"

using namespace eng;

namespace {

// 1000x500 screen: the capture area is x <= 400; the radius is 0.12 * 500 = 60 px.
struct JoystickFixture : input_test::InputFixture {
    Joystick* joy = nullptr;
    JoystickFixture() {
        Screen::SetSize({1000, 500});
        joy = engine.scene().CreateGameObject("joy")->AddComponent<Joystick>();
    }
    ~JoystickFixture() override { Screen::SetSize(Screen::kHeadlessSize); }
};

}  // namespace

TEST_F(JoystickFixture, CapturesOnlyTouchesBeginningOnTheLeft) {
    in.PushFingerDown(1, {420, 100});  // right of the line: a look drag, not the joystick
    Frame();
    EXPECT_FALSE(joy->active());
    in.PushFingerMove(1, {300, 100});  // moving into the area later does not capture it
    Frame();
    EXPECT_FALSE(joy->active());

    in.PushFingerDown(2, {200, 100});
    Frame();
    ASSERT_TRUE(joy->active());
    EXPECT_EQ(joy->fingerId(), 2);
    EXPECT_EQ(joy->centre(), glm::vec2(200, 100)) << "the stick centres where the finger lands";
    EXPECT_EQ(joy->Direction(), glm::vec2(0.0f));

    in.PushFingerDown(3, {100, 100});  // a second finger in the area is ignored
    in.PushFingerMove(2, {800, 100});  // the captured finger may wander right
    Frame();
    EXPECT_EQ(joy->fingerId(), 2);
    EXPECT_FLOAT_EQ(joy->Horizontal(), 1.0f);
    EXPECT_FLOAT_EQ(joy->Vertical(), 0.0f);
    EXPECT_FLOAT_EQ(glm::length(joy->knobOffset()), joy->radiusPixels()) << "knob stays on the rim";

    in.PushFingerUp(2, {800, 100});
    Frame();
    EXPECT_FALSE(joy->active());
    EXPECT_EQ(joy->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(joy->centre(), joy->restCentreFraction * glm::vec2(1000, 500));
}

TEST_F(JoystickFixture, DeadZoneAndScaling) {
    struct Case {
        glm::vec2 offset;  // pixels from where the finger landed
        glm::vec2 axes;
    };
    // radius 60, dead zone 0.1 -> 6 px read as zero; beyond, (len/60 - 0.1) / 0.9.
    const Case cases[] = {
        {{5, 0}, {0, 0}},   {{0, -6}, {0, 0}},        {{0, 33}, {0, 0.5f}}, {{-60, 0}, {-1, 0}},
        {{0, 600}, {0, 1}}, {{36, 48}, {0.6f, 0.8f}},  // full tilt on a diagonal splits over both axes
    };
    int finger = 10;
    for (const Case& c : cases) {
        in.PushFingerDown(finger, {150, 150});
        Frame();
        in.PushFingerMove(finger, glm::vec2(150, 150) + c.offset);
        Frame();
        EXPECT_NEAR(joy->Horizontal(), c.axes.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(joy->Vertical(), c.axes.y, 1e-4f) << c.offset.x << "," << c.offset.y;
        in.PushFingerUp(finger++, {0, 0});
        Frame();
    }
}

TEST_F(JoystickFixture, KeyboardAndGamepadDriveItWhenNoFingerDoes) {
    in.SetStick(Stick::Left, {-1.0f, 0.0f});
    Frame();
    EXPECT_FLOAT_EQ(joy->Horizontal(), -1.0f);
    in.PushKey(KeyCode::W, true);
    Frame();
    EXPECT_EQ(joy->Direction(), glm::vec2(0, 1)) << "keys win over the stick";
    EXPECT_FALSE(joy->active());
    EXPECT_EQ(joy->knobOffset(), glm::vec2(0, joy->radiusPixels())) << "the UI shows where the keys push";

    in.PushFingerDown(1, {100, 100});
    Frame();
    in.PushFingerMove(1, {100, 40});
    Frame();
    EXPECT_FLOAT_EQ(joy->Vertical(), -1.0f) << "a finger wins over keys";
    in.PushFingerUp(1, {100, 40});
    in.PushKey(KeyCode::W, false);
    in.SetStick(Stick::Left, {0.0f, 0.0f});
    Frame();
    EXPECT_EQ(joy->Direction(), glm::vec2(0.0f));
}

TEST_F(JoystickFixture, AreaInPixelsIgnoreHookAndDisable) {
    joy->areaPixels = {500, 0, 100, 100};
    joy->ignoreTouchAt = [](glm::vec2 p) { return p.x > 590; };
    in.PushFingerDown(1, {100, 50});  // left part, but outside the pixel area
    in.PushFingerDown(2, {595, 50});  // inside, but over something the hook claims
    Frame();
    EXPECT_FALSE(joy->active());
    in.PushFingerDown(3, {550, 50});
    Frame();
    EXPECT_TRUE(joy->active());
    joy->SetEnabled(false);
    EXPECT_FALSE(joy->active());
    EXPECT_EQ(joy->Direction(), glm::vec2(0.0f));
    in.PushFingerMove(3, {600, 50});
    Frame();
    EXPECT_EQ(joy->Direction(), glm::vec2(0.0f)) << "a disabled joystick is not driven";
}
