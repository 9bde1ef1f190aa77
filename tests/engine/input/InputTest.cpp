/*
 * Checks how raw finger, mouse, key and stick events become the state that the game reads. The
 * fixture tests push events into the input system, call Frame() so the engine takes them in, and
 * then read phases, edges and axes. Several events pushed before one Frame() belong to the same
 * frame, so where the Frame() calls stand is part of what is tested.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "engine/input/KeyCode.h"

using namespace eng;
using input_test::InputFixture;
using input_test::kFrame;

using TouchStream = InputFixture;

TEST_F(TouchStream, MovingTouchReportsMovedWithItsDelta) {
    in.PushFingerDown(3, {100, 200});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0.0f));

    // The frame's delta runs from the last reported position, (100, 200), to the final one, (130,
    // 190), giving (30, -10): the two moves add (10, -5) and (20, -5).
    in.PushFingerMove(3, {110, 195});
    in.PushFingerMove(3, {130, 190});  // several moves in one frame add up
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(130, 190));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(30, -10));

    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0.0f));

    in.PushFingerMove(3, {130, 190});  // a move to the same spot is no move
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // The lift brings its own position, so the Ended touch still reports the last 5 pixels of
    // travel. It stays in the list for that one frame and is gone on the next.
    in.PushFingerUp(3, {135, 190});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
}

// A tap shorter than a frame must still be seen as Began, then Ended; other fingers are not delayed.
TEST_F(TouchStream, TapWithinOneFrameSpansTwoFrames) {
    // The move is folded into the Began frame, which therefore shows (12, 10), while the lift is
    // held back until the next frame.
    in.PushFingerDown(1, {10, 10});
    in.PushFingerMove(1, {12, 10});
    in.PushFingerUp(1, {12, 10});
    in.PushFingerDown(2, {500, 500});
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Find(1)->phase, TouchPhase::Began);
    EXPECT_EQ(Find(1)->position, glm::vec2(12, 10));
    EXPECT_EQ(Find(2)->phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Find(1)->phase, TouchPhase::Ended);
    EXPECT_EQ(Find(2)->phase, TouchPhase::Stationary);
    Frame();
    EXPECT_EQ(Find(1), nullptr);

    // Lifted and put down again in one frame: the new touch begins the frame after the old one ends.
    in.PushFingerUp(2, {500, 500});
    // A finger has one touch at a time, so this press waits until the old touch has had its Ended
    // frame.
    in.PushFingerDown(2, {600, 600});
    Frame();
    EXPECT_EQ(Find(2)->phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Find(2)->phase, TouchPhase::Began);
    EXPECT_EQ(Find(2)->position, glm::vec2(600, 600));
}

TEST_F(TouchStream, StrayEventsAndCancelAll) {
    in.PushFingerMove(9, {1, 1});  // no such finger
    in.PushFingerUp(9, {1, 1});
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    in.PushFingerDown(4, {50, 50});
    in.PushKey(KeyCode::W, true);
    Frame();
    // Letting go of everything ends the touch as Canceled, not Ended, so a reader can tell it from
    // a finished tap. The key still gives its release edge.
    in.ReleaseAll();
    Frame();
    EXPECT_EQ(Find(4)->phase, TouchPhase::Canceled);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(TouchStream, MouseIsOneTouchAndTracksPosition) {
    in.PushMousePosition({40, 30});
    Frame();
    EXPECT_EQ(Input::mousePosition(), glm::vec2(40, 30));
    EXPECT_EQ(Input::touchCount(), 0) << "hovering is no touch";
    // A mouse press arrives as a finger with a reserved id, -1, and its position also moves the
    // pointer from 40 to 41.
    in.PushFingerDown(InputSystem::kMouseFingerId, {41, 30});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(41, 30));
}

using Keys = InputFixture;

TEST_F(Keys, DownHeldUpEachFrame) {
    in.PushKey(KeyCode::Space, true);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    in.PushKey(KeyCode::Space, true);  // auto-repeat changes nothing
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    in.PushKey(KeyCode::Space, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));

    // Pressed and released between two frames: held for one frame, released on the next.
    in.PushKey(KeyCode::E, true);
    in.PushKey(KeyCode::E, false);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::E));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::E));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
}

TEST_F(Keys, WasdAndArrowsGiveAxes) {
    struct Case {
        std::vector<KeyCode> keys;
        glm::vec2 axes;
    };
    // About 0.707 on each axis, which keeps the diagonal's length at 1.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{KeyCode::W}, {0, 1}},
        {{KeyCode::Down}, {0, -1}},
        {{KeyCode::A}, {-1, 0}},
        {{KeyCode::Right}, {1, 0}},
        {{KeyCode::W, KeyCode::D}, {d, d}},   // diagonal is not faster
        {{KeyCode::Up, KeyCode::S}, {0, 0}},  // opposite keys cancel
        {{KeyCode::W, KeyCode::Up}, {0, 1}},  // both forward keys count once
        {{KeyCode::Space}, {0, 0}},
    };
    for (const Case& c : cases) {
        // The whole combination goes down before one frame, so the axes are read with every key of
        // the case held.
        for (KeyCode k : c.keys) in.PushKey(k, true);
        Frame();
        const glm::vec2 a = in.keyboardAxes();
        EXPECT_NEAR(a.x, c.axes.x, 1e-6f) << KeyCodeName(c.keys[0]);
        EXPECT_NEAR(a.y, c.axes.y, 1e-6f) << KeyCodeName(c.keys[0]);
        // Releasing the keys and stepping again keeps them from leaking into the next case.
        for (KeyCode k : c.keys) in.PushKey(k, false);
        Frame();
    }
}

TEST(KeyNames, RoundTripAndAliases) {
    // Starts at 1, so the code with value 0 is not held to the round trip.
    for (size_t i = 1; i < kKeyCodeCount; ++i) {
        const KeyCode k = static_cast<KeyCode>(i);
        EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    }
    EXPECT_EQ(KeyCodeFromName("F3"), KeyCode::F3);
    EXPECT_EQ(KeyCodeFromName("Return"), KeyCode::Enter);
    EXPECT_EQ(KeyCodeFromName("esc"), KeyCode::Escape);
    EXPECT_FALSE(KeyCodeFromName("hyper"));
}

using Sticks = InputFixture;

TEST_F(Sticks, DeadZoneAndLookDelta) {
    // This tilt is about 0.18 long, short enough to read as zero.
    in.SetStick(Stick::Left, {0.1f, -0.15f});
    in.SetStick(Stick::Right, {1.0f, 0.0f});
    Frame();
    EXPECT_EQ(in.stick(Stick::Left), glm::vec2(0.0f)) << "inside the dead zone";
    // Look movement is speed times frame time, so a held stick turns equally fast at any frame
    // rate.
    EXPECT_NEAR(Input::lookDelta().x, in.lookSpeed * kFrame, 1e-3f);
    in.SetStick(Stick::Left, {0.0f, 0.6f});
    in.SetStick(Stick::Right, {0.0f, 0.0f});
    Frame();
    // Beyond the dead zone the tilt is stretched back over 0 to 1, so there is no jump at its
    // edge. With a dead zone of 0.2, for instance, 0.6 would read as 0.5.
    EXPECT_NEAR(in.stick(Stick::Left).y, (0.6f - in.stickDeadZone) / (1 - in.stickDeadZone), 1e-5f);
    EXPECT_EQ(Input::lookDelta(), glm::vec2(0.0f));
    // The raw value is read without stepping a frame, and is already clamped.
    in.SetStick(Stick::Left, {3.0f, 0.0f});
    EXPECT_EQ(in.rawStick(Stick::Left), glm::vec2(1.0f, 0.0f)) << "clamped to the stick's range";
}
