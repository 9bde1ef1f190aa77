/*
 * Drives a capsule through small scenes of boxes and checks where its feet end up, whether it is
 * grounded and what it touched. The fixture puts a Walker beside the mover, which calls SimpleMove
 * every frame even at zero velocity, so gravity keeps acting on a player that stands still. A test
 * adds its obstacles, sets the walker's velocity or the player's position, runs frames and reads
 * pos(). The wall and rest suites reuse the fixture with a table of cases.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SceneKit.h"

using namespace eng;
using testkit::Box;

namespace {

// Calls SimpleMove with a fixed velocity every Update, as the player's movement does.
class Walker : public Component {
public:
    glm::vec3 velocity{0.0f};
    // The mover is used without a null check, so it must sit on the same object.
    void Update() override { GetComponent<CharacterMover>()->SimpleMove(velocity); }
};

// A floor with its top at y = 0 and a mover of radius 0.5, height 2 whose feet are at its origin.
class MoverTest : public testkit::EngineTest {
protected:
    GameObject* player = nullptr;
    CharacterMover* mover = nullptr;
    Walker* walker = nullptr;

    void SetUp() override {
        Box(scene, "floor", {0, -0.5f, 0}, {40, 1, 40});
        player = scene.CreateGameObject("player");
        mover = player->AddComponent<CharacterMover>();
        // Half the height of 2, which puts the capsule's lower end at the origin and lets pos().y
        // be read as the height of the feet.
        mover->SetCenter({0, 1, 0});
        walker = player->AddComponent<Walker>();
    }
    glm::vec3 pos() const { return player->transform().position(); }
};

TEST_F(MoverTest, FallsToTheFloorAndStaysGrounded) {
    player->transform().SetPosition({0, 3, 0});
    Frames(1);
    EXPECT_FALSE(mover->isGrounded());
    Frames(120);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_NEAR(pos().y, 0.0f, 0.05f);
    // With the check above, the feet may hover up to 5 cm over the floor but not sink into it.
    EXPECT_GE(pos().y, 0.0f);
    const float y = pos().y;
    Frames(60);
    EXPECT_NEAR(pos().y, y, 1e-4f);  // standing still does not creep
}

// Whatever the speed or frame length, the wall at x = 5 (its face at 4.9) stops the capsule.
struct WallCase {
    float speed;
    float dt;
};

// At 200 m/s and 0.25 s one step covers 50 m, and even at 1/60 s it covers 3.3 m, far more than
// the wall's 0.2 m. A mover that tested only its end position would land behind the wall.
class MoverWallTest : public MoverTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(MoverWallTest, StopsAtAWallWithoutPassingThrough) {
    const WallCase c = GetParam();
    Box(scene, "wall", {5, 1.5f, 0}, {0.2f, 3, 10});
    walker->velocity = {c.speed, 0, 0};
    // Three seconds of walking whatever the frame length, for example 8 frames at 0.5 s. The two
    // extra frames make up for the fraction lost in the cast.
    Frames(static_cast<int>(3.0f / c.dt) + 2, c.dt);
    // The centre stops one radius before the face, at 4.4; the next check allows it to stop at
    // most 0.1 short of that.
    EXPECT_LE(pos().x, 4.9f - 0.5f + 1e-3f);
    EXPECT_GT(pos().x, 4.9f - 0.5f - 0.1f);
    EXPECT_TRUE(mover->isGrounded());
    EXPECT_TRUE(mover->collisionFlags() & kCollidedSides);
}

INSTANTIATE_TEST_SUITE_P(Speeds, MoverWallTest,
                         ::testing::Values(WallCase{6.0f, 1.0f / 60.0f}, WallCase{6.0f, 0.5f},
                                           WallCase{200.0f, 1.0f / 60.0f}, WallCase{200.0f, 0.25f}));

TEST_F(MoverTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
    Box(scene, "wall", {2, 1.5f, 0}, {0.2f, 3, 40});
    walker->velocity = glm::vec3(1, 0, 1) * 4.0f;
    Frames(60);
    EXPECT_LE(pos().x, 1.9f - 0.5f + 1e-3f);
    // One second at 4 m/s along z would give 4 m, so sliding may cost less than a quarter of it.
    EXPECT_GT(pos().z, 3.0f);  // kept moving along the wall
}

TEST_F(MoverTest, TriggersDoNotBlockButReportTheMover) {
    Box(scene, "zone", {3, 1, 0}, {1, 2, 4}, true);
    walker->velocity = {6, 0, 0};
    Frames(60);
    EXPECT_GT(pos().x, 5.0f);
    // The capsule's back is by now beyond x = 4.5 and the zone ends at 3.5, so no contact may be
    // left over.
    EXPECT_EQ(engine.GetSystem<PhysicsWorld>().contactCount(), 0u);
}

TEST_F(MoverTest, ClimbsALowStepButNotAHighOne) {
    Box(scene, "step", {3, 0.1f, -3}, {2, 0.2f, 2});
    Box(scene, "ledge", {3, 0.5f, 3}, {2, 1.0f, 2});
    player->transform().SetPosition({0, 0, -3});
    walker->velocity = {3, 0, 0};
    Frames(60);
    // One second at 3 m/s ends near x = 3, on top of the step, which spans 2 to 4.
    EXPECT_NEAR(pos().y, 0.2f, 0.05f);
    EXPECT_GT(pos().x, 2.5f);

    player->transform().SetPosition({0, 0, 3});
    Frames(60);
    EXPECT_NEAR(pos().y, 0.0f, 0.05f);
    EXPECT_LT(pos().x, 2.0f - 0.5f + 1e-3f);
}

TEST_F(MoverTest, MoveIgnoresNoVerticalAndSimpleMoveIgnoresVelocityY) {
    // From here on, the direct calls below are the only moves.
    walker->SetEnabled(false);
    engine.Step(1.0f / 60.0f);
    // If the 50 m/s counted, one frame would lift the feet by about 0.8 m.
    mover->SimpleMove({0, 50, 0});  // upward velocity is dropped; gravity still pulls
    EXPECT_LE(pos().y, 1e-3f);
    const uint32_t f = mover->Move({0, -1, 0});
    EXPECT_TRUE(f & kCollidedBelow);
    EXPECT_NEAR(pos().y, 0.0f, 0.05f);
}

TEST_F(MoverTest, SpawnedInsideAWallIsPushedOut) {
    Box(scene, "wall", {0.3f, 1.5f, 0}, {0.2f, 3, 4});
    Frames(10);
    // The wall's half thickness plus the radius is 0.6, less 2 cm of tolerance. The distance is
    // absolute because either side is a valid way out.
    const float dx = std::abs(pos().x - 0.3f);
    EXPECT_GE(dx, 0.1f + 0.5f - 0.02f);
}

// A capsule standing still on a platform (its top at y = 1) notices every change that affects
// where it stands, although standing still costs no sweep.
struct RestCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture and get everything they
    // change as arguments.
    void (*change)(GameObject* platform, GameObject* player, Scene& scene);
    float y;  // where the feet end up
    bool pushedAside;
    // Found by GoogleTest through argument-dependent lookup; without it a failing case would be
    // printed as raw bytes.
    friend void PrintTo(const RestCase& c, std::ostream* os) { *os << c.what; }
};

class MoverRestTest : public MoverTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(MoverRestTest, StandingStillSeesTheGroundChange) {
    const RestCase& c = GetParam();
    GameObject* platform = Box(scene, "platform", {0, 0.5f, 0}, {2, 1, 2});
    player->transform().SetPosition({0, 1.05f, 0});
    Frames(60);
    // Fatal, since the change proves nothing unless the player was standing on the platform first.
    ASSERT_NEAR(pos().y, 1.0f, 0.05f);
    c.change(platform, player, scene);
    Frames(90);
    EXPECT_NEAR(pos().y, c.y, 0.05f) << c.what;
    EXPECT_TRUE(mover->isGrounded()) << c.what;
    if (c.pushedAside) {
        // The wall's near face comes to x = 0.2, so a radius of 0.5 pushes the centre towards
        // -0.3, still above the platform, which reaches to -1.
        EXPECT_LT(pos().x, -0.05f) << c.what;
    }
}

// The platform is 1 m high, so its top is its centre plus 0.5: lowered to 0.1 it carries the feet
// at 0.6, raised to 0.7 at 1.2. Where it stops being solid, the player drops to the floor at 0.
INSTANTIATE_TEST_SUITE_P(
    Changes, MoverRestTest,
    ::testing::Values(
        RestCase{"platform destroyed", [](GameObject* p, GameObject*, Scene&) { Destroy(p); }, 0.0f, false},
        RestCase{"platform disabled",
                 [](GameObject* p, GameObject*, Scene&) { p->GetComponent<Collider>()->SetEnabled(false); },
                 0.0f, false},
        RestCase{"platform switched to a trigger",
                 [](GameObject* p, GameObject*, Scene&) { p->GetComponent<Collider>()->SetTrigger(true); },
                 0.0f, false},
        RestCase{"platform lowered",
                 [](GameObject* p, GameObject*, Scene&) { p->transform().SetPosition({0, 0.1f, 0}); }, 0.6f,
                 false},
        RestCase{"platform raised into the capsule",
                 [](GameObject* p, GameObject*, Scene&) { p->transform().SetPosition({0, 0.7f, 0}); }, 1.2f,
                 false},
        RestCase{"platform scaled to nothing",
                 [](GameObject* p, GameObject*, Scene&) { p->transform().SetLocalScale(glm::vec3(0.0f)); },
                 0.0f, false},
        RestCase{"capsule raised on its object",
                 [](GameObject*, GameObject* pl, Scene&) {
                     // The capsule's lower end is now 0.5 above the origin, so the object sinks to
                     // 0.5 while the capsule still stands at 1.
                     pl->GetComponent<CharacterMover>()->SetCenter({0, 1.5f, 0});
                 },
                 0.5f, false},
        RestCase{"player put down beside it",
                 [](GameObject*, GameObject* pl, Scene&) { pl->transform().SetPosition({5, 0.5f, 0}); }, 0.0f,
                 false},
        RestCase{"a wall moved into the capsule",
                 [](GameObject*, GameObject*, Scene& s) {
                     // Built clear of the player and then moved, with its bottom at y = 1, level
                     // with the platform's top.
                     Box(s, "wall", {3, 2, 0}, {0.2f, 2, 4})->transform().SetPosition({0.3f, 2, 0});
                 },
                 1.0f, true}),
    [](const ::testing::TestParamInfo<RestCase>& i) { return "Case" + std::to_string(i.index); });

}  // namespace
