/*
 * Runs transform tweens through a real engine, frame by frame, and compares the transform with
 * values worked out by hand. Rig supplies a child under a parent that is moved and turned, so
 * mixing up world and local space gives a wrong answer. A test starts a tween, steps the engine
 * for a known time and reads the transform; many use linear easing so that half the time means
 * half the way. Whole turns are measured by adding up small signed steps, because the end pose
 * alone cannot show them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TransformTweens.h"

using namespace eng;

namespace {
// Sixty of these steps make one second, so Steps(30) is the halfway point of a one second tween.
constexpr float kFrame = 1.0f / 60;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
// Same rotation (q and -q are the same turn).
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
    // For unit quaternions the dot product is the cosine of half the angle between them, and the
    // absolute value folds q and -q together. A tolerance of 1e-5 still lets through about half a
    // degree.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f);
}

// A child under a parent that is moved and turned, so world and local values differ.
struct Rig : testing::Test {
    // Members are built in this order: the engine must exist before the objects, and the child
    // before the reference to its transform.
    Engine e;
    GameObject* parent = e.scene().CreateGameObject("parent");
    GameObject* child = e.scene().CreateGameObject("child", &parent->transform());
    Transform& t = child->transform();

    Rig() {
        parent->transform().SetPosition({10, 0, 0});
        parent->transform().SetEulerAngles({0, 90, 0});
        t.SetLocalPosition({0, 0, 0});
    }
    void Steps(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) e.Step(dt);
    }
};
}  // namespace

TEST_F(Rig, MoveInWorldOrLocalSpace) {
    // In the parent's turned frame this end is local (0, 0, -10). A tween that wrote the world
    // target as a local one would leave the child at world (10, 0, 0).
    DOMove(child, {0, 0, 0}, 1.0f);
    Steps(60);
    ExpectNear(t.position(), {0, 0, 0});

    t.SetLocalPosition({0, 0, 0});
    DOLocalMove(child, {0, 0, 2}, 1.0f);
    Steps(60);
    ExpectNear(t.localPosition(), {0, 0, 2});
    ExpectNear(t.position(), {12, 0, 0});  // the parent turns local +Z into world +X
}

TEST_F(Rig, AxisMovesLeaveTheOtherAxesFree) {
    DOMoveAxis(child, 0, 3.0f, 1.0f).SetEase(Ease::Linear);
    // Both tweens run on the same position at once. Each may write only its own axis, or the one
    // written last would undo the other. This one ends first, and y must then hold while x goes
    // on.
    DOMoveAxis(child, 1, -2.0f, 0.5f).SetEase(Ease::Linear);
    Steps(30);
    EXPECT_NEAR(t.position().x, 6.5f, 1e-4f);  // halfway from 10 to 3
    EXPECT_NEAR(t.position().y, -2.0f, 1e-4f);
    Steps(30);
    ExpectNear(t.position(), {3, -2, 0});

    DOMoveAxis(child, 2, 5.0f, 1.0f, /*local=*/true);
    Steps(60);
    EXPECT_NEAR(t.localPosition().z, 5.0f, 1e-4f);
}

TEST_F(Rig, RotateToEulerOrQuaternionInWorldOrLocalSpace) {
    struct Case {
        const char* name;
        TweenHandle (*start)(GameObject*);
        bool local;
        glm::quat end;
    };
    const glm::quat turn45 = QuatFromEuler({0, 45, 0});
    const glm::quat tilt = QuatFromEuler({30, 0, 10});
    const Case cases[] = {
        {"euler world",
         [](GameObject* g) {
             return DORotate(g, {0, 45, 0}, 1.0f);
         },
         false, turn45},
        {"euler local",
         [](GameObject* g) {
             return DOLocalRotate(g, {0, 45, 0}, 1.0f);
         },
         true, turn45},
        {"quat world",
         [](GameObject* g) {
             return DORotateQuaternion(g, QuatFromEuler({30, 0, 10}), 1.0f);
         },
         false, tilt},
        {"quat local",
         [](GameObject* g) {
             return DOLocalRotateQuaternion(g, QuatFromEuler({30, 0, 10}), 1.0f);
         },
         true, tilt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        c.start(child).SetEase(Ease::Linear);
        // Read before the first step, while the child still has its start pose. In world space
        // that is the parent's 90 degree yaw, not the identity.
        const glm::quat from = c.local ? t.localRotation() : t.rotation();
        Steps(30);
        ExpectSameRotation(c.local ? t.localRotation() : t.rotation(), glm::slerp(from, c.end, 0.5f));
        Steps(30);
        ExpectSameRotation(c.local ? t.localRotation() : t.rotation(), c.end);
    }
}

TEST_F(Rig, RotationTakesTheShortWayRound) {
    // From 350 to 10 the short way is 20 degrees through 0, so halfway is 0; the long way would
    // stand at 180 then.
    t.SetLocalEulerAngles({0, 350, 0});
    DOLocalRotate(child, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Steps(30);
    ExpectSameRotation(t.localRotation(), QuatFromEuler({0, 0, 0}));
}

TEST_F(Rig, ScaleUniformlyOrByVector) {
    DOScale(child, 0.0f, 0.5f);
    Steps(30);
    EXPECT_EQ(t.localScale(), glm::vec3(0.0f));
    DOScale(child, {1, 2, 3}, 0.5f);
    Steps(30);
    EXPECT_EQ(t.localScale(), glm::vec3(1, 2, 3));
}

TEST_F(Rig, JumpHopsTheGivenTimesAndLandsOnTheEnd) {
    struct Case {
        int jumps;
        float height;
    };
    for (const Case c : {Case{1, 2.0f}, Case{3, 1.5f}}) {
        SCOPED_TRACE(c.jumps);
        t.SetLocalPosition({0, 0, 0});
        DOJump(child, {4, 0, 0}, c.height, c.jumps, 1.2f).SetEase(Ease::Linear);
        std::vector<float> ys{0.0f};
        // A 1.2 second jump is 72 frames; quarter frames give 288 samples, or 96 per hop with
        // three jumps, enough to catch each top within the tolerance.
        for (int f = 0; f < 72 * 4; ++f) {
            e.Step(kFrame / 4);
            ys.push_back(t.position().y);
        }
        int peaks = 0;
        // Strictly above the left sample but only not below the right one, so a top shared by two
        // equal samples counts once.
        for (size_t i = 1; i + 1 < ys.size(); ++i)
            if (ys[i] > ys[i - 1] && ys[i] >= ys[i + 1]) ++peaks;
        EXPECT_EQ(peaks, c.jumps);
        EXPECT_NEAR(*std::max_element(ys.begin(), ys.end()), c.height, 1e-2f);
        ExpectNear(t.position(), {4, 0, 0});
    }
}

TEST(PunchCurve, ElasticityScalesTheSwingPastTheRestValue) {
    struct Case {
        float elasticity;
        float lowest;
    };
    for (const Case c : {Case{1.0f, -1.0f}, Case{0.5f, -0.5f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.elasticity);
        float lo = 0, hi = 0;
        for (int i = 0; i <= 10000; ++i) {
            const float v = PunchCurve(i / 10000.0f, 5, c.elasticity);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_NEAR(hi, 1.0f, 1e-3f) << "the first swing reaches the full punch";
        EXPECT_NEAR(lo, c.lowest, 1e-3f) << "elasticity 1 swings as far below as above";
        EXPECT_EQ(PunchCurve(0.0f, 5, c.elasticity), 0.0f);
        EXPECT_EQ(PunchCurve(1.0f, 5, c.elasticity), 0.0f);
    }
    // The swings die down: the last one is smaller than the first.
    EXPECT_NEAR(PunchCurve(0.85f, 5, 1.0f), 0.2f, 1e-3f);
}

TEST_F(Rig, PunchesReturnToTheirRestValue) {
    t.SetLocalScale(glm::vec3(1.0f));
    t.SetLocalPosition({1, 2, 3});
    DOPunchScale(child, glm::vec3(0.3f), 0.5f, 8, 1.0f);
    DOPunchPosition(child, {0, 1, 0}, 0.5f, 4, 0.0f);
    float maxScale = 1, minY = 2;
    for (int f = 0; f < 30; ++f) {
        e.Step(kFrame);
        maxScale = std::max(maxScale, t.localScale().x);
        minY = std::min(minY, t.localPosition().y);
    }
    // A full punch peaks at 1 + 0.3 = 1.3, but 30 frames may step over the top, hence the lower
    // bound.
    EXPECT_GT(maxScale, 1.2f);
    EXPECT_GE(minY, 2.0f - 1e-5f) << "no elasticity: never below the rest position";
    EXPECT_EQ(t.localScale(), glm::vec3(1.0f));
    EXPECT_EQ(t.localPosition(), glm::vec3(1, 2, 3));
}

TEST_F(Rig, PathRunsAtEvenSpeedAndCanFaceAhead) {
    parent->transform().SetPosition({0, 0, 0});
    parent->transform().SetEulerAngles({0, 0, 0});
    t.SetLocalPosition({0, 0, 0});
    // Legs of 10 and 30: a quarter of the time reaches the corner.
    DOPath(child, {{0, 0, 10}, {30, 0, 10}}, 2.0f, {.lookAhead = 0.01f}).SetEase(Ease::Linear);
    // The path is 40 long and takes 2 seconds, so 20 units a second; 15 frames cover 5.
    Steps(15);
    ExpectNear(t.position(), {0, 0, 5});
    ExpectNear(t.forward(), {0, 0, 1});
    Steps(45);
    ExpectNear(t.position(), {10, 0, 10});
    ExpectNear(t.forward(), {1, 0, 0});
    Steps(60);
    ExpectNear(t.position(), {30, 0, 10});
    ExpectNear(t.forward(), {1, 0, 0});  // keeps the last heading at the end

    // Local paths follow the parent.
    parent->transform().SetPosition({100, 0, 0});
    t.SetLocalPosition({0, 0, 0});
    DOPath(child, {{1, 0, 0}}, 1.0f, {.local = true});
    Steps(60);
    ExpectNear(t.position(), {101, 0, 0});
}

namespace {
// Signed turn about `axis` between two rotations, for small per-frame steps.
float StepAngle(const glm::quat& before, const glm::quat& after, const glm::vec3& axis) {
    // The turn that takes before to after, expressed in the outer frame since it multiplies from
    // the left. The axis passed in must be in that same frame.
    glm::quat d = after * glm::inverse(before);
    if (d.w < 0) d = -d;  // the same turn, the short way
    const float angle = glm::degrees(glm::angle(d));
    const glm::vec3 ax = glm::axis(d);
    // glm::angle gives no direction here; an axis pointing against the wanted one means a turn the
    // other way. Steps must stay below 180 degrees, or taking the short way flips the sign.
    return glm::dot(ax, axis) >= 0 ? angle : -angle;
}
}  // namespace

// A turn to 360 by the short way does nothing; the other modes turn the whole way round.
TEST_F(Rig, RotateModesDecideWhetherAWholeTurnHappens) {
    const struct {
        RotateMode mode;
        float turned;  // degrees about local +Y over the tween
    } cases[] = {{RotateMode::Fast, 0.0f},
                 {RotateMode::FastBeyond360, 360.0f},
                 {RotateMode::LocalAxisAdd, 360.0f},
                 {RotateMode::WorldAxisAdd, 360.0f}};
    for (const auto& c : cases) {
        t.SetLocalRotation(glm::quat(1, 0, 0, 0));
        DOLocalRotate(child, {0, 360, 0}, 1.0f, c.mode).SetEase(Ease::Linear);
        // Start and end pose are the same for all four modes, so only the summed steps tell a full
        // turn from none. Each frame turns 360 / 60 = 6 degrees where a turn happens.
        float sum = 0;
        for (int i = 0; i < 60; ++i) {
            const glm::quat before = t.localRotation();
            e.Step(kFrame);
            sum += StepAngle(before, t.localRotation(), {0, 1, 0});
        }
        EXPECT_NEAR(sum, c.turned, 0.5f) << int(c.mode);
        ExpectSameRotation(t.localRotation(), glm::quat(1, 0, 0, 0));
    }
}

TEST_F(Rig, RelativeTurnsAddUpOverLoopsAndEndlessOnesKeepGoing) {
    // A wheel on its axle: 360 about its own x, twice.
    t.SetLocalEulerAngles({0, 0, 90});
    const glm::quat rest = t.localRotation();
    // World space, to match the world rotations compared below. Turning about this axis leaves it
    // fixed, so it needs computing only once.
    const glm::vec3 axle = t.rotation() * glm::vec3(1, 0, 0);
    // A loop of 360 degrees ends in the pose where it began, so Restart and Incremental must give
    // the same 2 * 360 = 720 here.
    for (LoopType type : {LoopType::Restart, LoopType::Incremental}) {
        TweenHandle h = DOLocalRotate(child, {360, 0, 0}, 0.5f, RotateMode::LocalAxisAdd)
                            .SetEase(Ease::Linear)
                            .SetLoops(2, type);
        float sum = 0;
        for (int i = 0; i < 60; ++i) {
            const glm::quat before = t.rotation();
            e.Step(kFrame);
            sum += StepAngle(before, t.rotation(), axle);
        }
        EXPECT_NEAR(sum, 720.0f, 1.0f);
        EXPECT_FALSE(h.IsActive());
        ExpectSameRotation(t.localRotation(), rest);
    }
    TweenHandle endless = DOLocalRotate(child, {360, 0, 0}, 0.5f, RotateMode::LocalAxisAdd)
                              .SetEase(Ease::Linear)
                              .SetLoops(-1);
    float sum = 0;
    // 600 frames are 10 seconds, or 20 loops of 0.5 seconds: 20 * 360 = 7200 degrees.
    for (int i = 0; i < 600; ++i) {
        const glm::quat before = t.rotation();
        e.Step(kFrame);
        sum += StepAngle(before, t.rotation(), axle);
    }
    EXPECT_NEAR(sum, 7200.0f, 5.0f);
    EXPECT_TRUE(endless.IsActive());
}

TEST_F(Rig, TurnToFaceYawsAboutTheVerticalOnly) {
    child->transform().SetParent(nullptr);
    t.SetPosition({0, 0, 0});
    t.SetEulerAngles({20, 0, 0});  // nodding down a little
    const struct {
        glm::vec3 point;
        // Measured from +Z, where the child faces, with +X at +90. The point (-1, 0, -1) lies
        // behind on the left, so -135 is shorter than +225.
        float yaw;  // expected signed turn, degrees
    } cases[] = {{{5, 3, 0}, 90.0f}, {{-5, -1, 0}, -90.0f}, {{-1, 0, -1}, -135.0f}};
    for (const auto& c : cases) {
        t.SetEulerAngles({20, 0, 0});
        DOTurnToFace(child, c.point, 0.3f);
        float sum = 0;
        for (int i = 0; i < 18; ++i) {
            const glm::quat before = t.rotation();
            e.Step(kFrame);
            sum += StepAngle(before, t.rotation(), {0, 1, 0});
        }
        EXPECT_NEAR(sum, c.yaw, 0.1f);
        const glm::vec3 euler = t.eulerAngles();
        EXPECT_NEAR(euler.x, 20.0f, 1e-3f);  // pitch kept
        glm::vec3 f = t.forward(), d = c.point;
        f.y = d.y = 0;
        EXPECT_NEAR(glm::dot(glm::normalize(f), glm::normalize(d)), 1.0f, 1e-5f);
    }
    EXPECT_FALSE(DOTurnToFace(child, {0, 9, 0}, 0.3f).IsActive());  // straight above: no way to face it
}

TEST_F(Rig, PausedTweensHoldTheirPlace) {
    TweenHandle h = DOLocalMove(child, {0, 6, 0}, 1.0f).SetEase(Ease::Linear);
    Steps(30);
    // A pause keeps the tween alive but stops its clock: the 60 frames below add nothing to the 30
    // already run, and Play leaves 30 to go.
    h.Pause();
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    Steps(60);
    EXPECT_NEAR(t.localPosition().y, 3.0f, 1e-3f);
    h.Play();
    Steps(30);
    EXPECT_NEAR(t.localPosition().y, 6.0f, 1e-4f);
    EXPECT_FALSE(h.IsActive());
}
