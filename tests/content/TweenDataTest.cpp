// Tweens and path moves set up in the scene data, played as the game plays them.
#include <string>

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/tween/PathMover.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TweenAnimation.h"

namespace {

// Scene durations are in seconds, so 60 of these steps play one second and Steps(30) covers half
// of a one-second tween.
constexpr float kFrame = 1.0f / 60;

// Each test writes its scene as JSON, loads it and steps the engine by hand, so the frame count
// alone decides how far a tween has got. Obj gives null once no object has the name, which the
// removal test relies on.
class TweenData : public contenttest::DataFolder {
protected:
    eng::GameObject* Obj(const char* name) { return engine_.scene().Find(name); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine_.Step(kFrame);
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The path is 6 m up +z and 8 m along +x: 14 m, which at 4 m/s takes 3.5 s = 210 frames.
TEST_F(TweenData, PathMoverSwitchesOffAtItsEndAfterItsLengthAtItsSpeed) {
    // All three cases describe one road: (1,0,2) to (1,0,8) to (9,0,8). Relative points are
    // offsets from the start position, not from the point before: (1,0,2) + (8,0,6) = (9,0,8). The
    // object's own position is the first corner and is not listed among the points.
    const struct {
        const char* what;
        const char* objects;
    } cases[] = {
        {"world points", R"({"name": "Taxi", "position": [1, 0, 2], "components": [{"type": "PathMover",
            "points": [[1, 0, 8], [9, 0, 8]], "speed": 4, "orientToPath": true}]})"},
        {"offsets", R"({"name": "Taxi", "position": [1, 0, 2], "components": [{"type": "PathMover",
            "points": [[0, 0, 6], [8, 0, 6]], "relative": true, "speed": 4, "orientToPath": true}]})"},
        {"way point objects", R"({"name": "Path", "children": [{"name": "P0", "position": [1, 0, 8]},
            {"name": "P1", "position": [9, 0, 8]}]},
          {"name": "Taxi", "position": [1, 0, 2], "components": [{"type": "PathMover", "pathObject": "Path",
            "speed": 4, "orientToPath": true}]})"},
    };
    for (const auto& c : cases) {
        Write("scene.json", std::string(R"({"objects": [)") + c.objects + "]}");
        // Every case names its object "Taxi", so the last case's objects are cleared first;
        // otherwise the lookup by name could return the old one.
        engine_.scene().UnloadAll(true);
        Load();
        ASSERT_TRUE(loaded_) << c.what << ": " << loader_->ErrorText();
        eng::GameObject* taxi = Obj("Taxi");
        auto* mover = taxi->GetComponent<eng::PathMover>();
        EXPECT_NEAR(mover->Length(), 14.0f, 1e-4f) << c.what;
        // One second at 4 m/s is 4 m, still on the first leg: z = 2 + 4 = 6, facing +z.
        Steps(60);
        ExpectNear(taxi->transform().position(), {1, 0, 6});
        EXPECT_NEAR(taxi->transform().forward().z, 1.0f, 1e-3f) << c.what;
        // 209 frames in all make about 13.93 m. That is past the 6 m corner, so the taxi now faces
        // +x, but short of 14 m, so the mover must still be on.
        Steps(149);
        EXPECT_TRUE(mover->enabled()) << c.what << ": still on the road one frame before the end";
        EXPECT_NEAR(taxi->transform().forward().x, 1.0f, 1e-3f) << c.what;
        Steps(1);
        EXPECT_FALSE(mover->enabled()) << c.what;
        ExpectNear(taxi->transform().position(), {9, 0, 8});
        // A mover that has switched itself off must leave the object at the end point instead of
        // carrying on or jumping back.
        Steps(30);
        ExpectNear(taxi->transform().position(), {9, 0, 8});
    }
}

// A leaving car removes itself when its road ends, and not a frame before.
TEST_F(TweenData, PathMoverRemovesItsObjectAtTheEndWhenAskedTo) {
    // Here the time is given instead of a speed: one second, or 60 frames, whatever the length.
    Write("scene.json", R"({"objects": [{"name": "Taxi", "components": [{"type": "PathMover",
        "points": [[6, 0, 0]], "duration": 1, "destroyAtEnd": true}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << loader_->ErrorText();
    Steps(59);
    ASSERT_NE(Obj("Taxi"), nullptr);
    // This goes to frame 61, one past the nominal end, so the test does not depend on the exact
    // frame in which the object disappears.
    Steps(2);
    EXPECT_EQ(Obj("Taxi"), nullptr);
}

TEST_F(TweenData, RestartAndRewindGoBackToTheStart) {
    Write("scene.json", R"({"objects": [
        {"name": "Label", "components": [{"type": "TweenAnimation", "animationType": "Scale", "to": [2, 2, 2],
          "duration": 1, "ease": "Linear", "autoPlay": false}]},
        {"name": "Truck", "position": [0, 0, 0], "components": [{"type": "PathMover", "points": [[0, 0, 10]],
          "duration": 1, "autoPlay": false}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << loader_->ErrorText();
    eng::Transform& label = Obj("Label")->transform();
    auto* anim = Obj("Label")->GetComponent<eng::TweenAnimation>();
    eng::Transform& truck = Obj("Truck")->transform();
    auto* path = Obj("Truck")->GetComponent<eng::PathMover>();
    // Both have autoPlay off, so half a second must change nothing; the values are compared
    // exactly because no tween should have written to them.
    Steps(30);
    EXPECT_EQ(label.localScale().x, 1.0f);  // no autoplay
    EXPECT_EQ(truck.position().z, 0.0f);

    anim->Play();
    path->Play();
    // Half of the one-second duration: the scale goes from 1 to 1 + 0.5 * (2 - 1) = 1.5 and the
    // truck covers 0.5 * 10 = 5.
    Steps(30);
    EXPECT_NEAR(label.localScale().x, 1.5f, 1e-3f);
    EXPECT_NEAR(truck.position().z, 5.0f, 1e-3f);

    // Rewind takes effect within the call, so the start values are checked before any frame is
    // stepped. It also stops playback, which the 30 frames after it confirm.
    anim->Rewind();
    path->Rewind();
    EXPECT_EQ(label.localScale().x, 1.0f);
    EXPECT_EQ(truck.position().z, 0.0f);
    Steps(30);
    EXPECT_EQ(label.localScale().x, 1.0f);  // rewound stands still
    EXPECT_EQ(truck.position().z, 0.0f);
    EXPECT_FALSE(anim->isPlaying());

    anim->Play();
    path->Play();
    Steps(60);
    EXPECT_NEAR(label.localScale().x, 2.0f, 1e-4f);
    EXPECT_FALSE(path->enabled());
    // This time the restart comes from the finished state, where the path has already disabled
    // itself. The start values must again be back before the next step.
    anim->Restart();
    path->Restart();  // switches itself on again
    EXPECT_EQ(label.localScale().x, 1.0f);
    EXPECT_TRUE(path->enabled());
    EXPECT_EQ(truck.position().z, 0.0f);
    // A quarter of the duration: 1 + 0.25 = 1.25 for the scale and 0.25 * 10 = 2.5 for the truck.
    Steps(15);
    EXPECT_NEAR(label.localScale().x, 1.25f, 1e-3f);
    EXPECT_NEAR(truck.position().z, 2.5f, 1e-3f);
    // A restart mid-way starts over from the first start, not from where it stood.
    anim->Restart();
    Steps(60);
    EXPECT_NEAR(label.localScale().x, 2.0f, 1e-4f);
}

TEST_F(TweenData, WheelTurns720DegreesInTwoLoops) {
    Write("scene.json", R"({"objects": [{"name": "Truck", "rotation": [0, 90, 0], "children": [
        {"name": "Wheel", "rotation": [0, 0, 90], "components": [{"type": "TweenAnimation",
          "animationType": "LocalRotate", "to": [360, 0, 0], "relative": true, "duration": 0.5,
          "ease": "Linear", "loops": 2}]}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << loader_->ErrorText();
    eng::Transform& wheel = Obj("Wheel")->transform();
    const glm::quat rest = wheel.localRotation();
    // The wheel's own x axis in world space, taken before it spins. Turning about this axis leaves
    // it where it is, so one reading serves for all frames.
    const glm::vec3 axle = wheel.rotation() * glm::vec3(1, 0, 0);
    float turned = 0;
    // Two loops of 0.5 s end after 60 frames; the other 30 must add nothing to the sum. Each loop
    // spreads 360 degrees over 30 frames, so a frame turns 12 degrees, far below the 180 at which
    // the direction would become ambiguous.
    for (int i = 0; i < 90; ++i) {
        const glm::quat before = wheel.rotation();
        engine_.Step(kFrame);
        glm::quat d = wheel.rotation() * glm::inverse(before);
        // q and -q are the same rotation. Keeping w non-negative picks the short way round, so a
        // 12 degree step is not read as 348 the other way.
        if (d.w < 0) d = -d;
        const float a = glm::degrees(glm::angle(d));
        // Steps against the axle count as negative, so swinging back and forth cannot add up to
        // 720. Near zero the axis means nothing, so such steps count as none.
        turned += a < 1e-3f ? 0.0f : (glm::dot(glm::axis(d), axle) >= 0 ? a : -a);
    }
    EXPECT_NEAR(turned, 720.0f, 1.0f);
    EXPECT_FALSE(Obj("Wheel")->GetComponent<eng::TweenAnimation>()->isPlaying());
    // Whole turns must end at the rest pose; the absolute value accepts either sign of the
    // quaternion.
    EXPECT_NEAR(std::abs(glm::dot(wheel.localRotation(), rest)), 1.0f, 1e-5f);
}

// An animation may move another object; once that object is gone it moves nothing, not itself instead.
TEST_F(TweenData, AnAnimationOfAnotherObjectMovesThatObjectOnly) {
    Write("scene.json", R"({"objects": [{"name": "Hand", "position": [0, 0, 0]},
        {"name": "Tutorial", "position": [5, 0, 0], "components": [{"type": "TweenAnimation", "target": "Hand",
          "animationType": "LocalMove", "to": [0, 2, 0], "duration": 0.5, "ease": "Linear", "loops": -1,
          "loopType": "Yoyo"}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << loader_->ErrorText();
    // Half of the 0.5 s upward move: y = 0.5 * 2 = 1.
    Steps(15);
    EXPECT_NEAR(Obj("Hand")->transform().position().y, 1.0f, 1e-3f);
    // The target goes at once, before Restart, so the restart already meets a missing target. The
    // loop is endless, so isPlaying can only turn false below because there is nothing to move.
    engine_.scene().DestroyImmediate(Obj("Hand"));
    auto* anim = Obj("Tutorial")->GetComponent<eng::TweenAnimation>();
    anim->Restart();
    Steps(30);
    ExpectNear(Obj("Tutorial")->transform().position(), {5, 0, 0});
    EXPECT_FALSE(anim->isPlaying());
}

// A button restarts a label's fade from the data; the fade runs on the label's own graphic.
TEST_F(TweenData, ButtonsDriveAnimationsAndFadesReachTheGraphic) {
    Write("scene.json", R"({"objects": [
        {"name": "Label", "components": [{"type": "Text", "text": "Card", "color": "#ffffffff"},
          {"type": "TweenAnimation", "animationType": "Fade", "toAlpha": 0.0, "duration": 0.5,
           "ease": "Linear", "loops": 2, "loopType": "Yoyo", "delay": 0.25}]},
        {"name": "Again", "components": [{"type": "Button", "onClick": [
          {"target": "Label", "method": "TweenAnimation.Restart"}]}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << loader_->ErrorText();
    auto* text = Obj("Label")->GetComponent<eng::Text>();
    Steps(15);  // the delay
    EXPECT_EQ(text->color.a, 1.0f);
    Steps(30);
    EXPECT_NEAR(text->color.a, 0.0f, 1e-4f);
    // The second Yoyo loop runs backwards: 15 of its 30 frames bring alpha from 0 back to 0.5.
    Steps(15);
    EXPECT_NEAR(text->color.a, 0.5f, 1e-3f);
    // Invoke goes through the onClick entry in the data, which names the object, the component and
    // the method. Alpha is back at 1 before any frame has run.
    Obj("Again")->GetComponent<eng::Button>()->onClick.Invoke();
    EXPECT_EQ(text->color.a, 1.0f);
    // The delay counts again after a restart: 15 frames of waiting and 15 of fading give 0.5.
    // Without the delay alpha would already be 0.
    Steps(30);
    EXPECT_NEAR(text->color.a, 0.5f, 1e-3f);

    Write("bad.json", R"({"objects": [{"name": "L", "components": [{"type": "TweenAnimation",
        "animationType": "Spin"}]}]})");
    // An unknown enum name must be reported with file, object, component, field and value, so that
    // whoever edits the data can find the spot.
    Load("bad.json");
    EXPECT_EQ(FirstError(),
              R"(data/bad.json: object "L": component "TweenAnimation": field "animationType": "Spin" is not a TweenAnimationType)");
}

}  // namespace
