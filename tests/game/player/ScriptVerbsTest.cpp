// goto and look against the real game scene.
#include "PlayerSceneFixture.h"
#include "game/player/ScriptVerbs.h"

using namespace playertest;

namespace {

class ScriptVerbs : public PlayerScene {};

// Height is left out because the door's centre lies above the floor the player stands on. A 3D
// distance would mix that gap into the 1.0 the tests expect.
float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

TEST_F(ScriptVerbs, GotoStandsInFrontOfTheDoorOnTheNearSideFacingIt) {
    eng::GameObject* door = Named("Oda_1/Door");
    const glm::vec3 centre = scriptverbs::BoxOf(*door).centre;
    struct Case {
        const char* from;
        glm::vec3 start;  // where the player stands before the goto
        bool inside;      // the room lies at larger z than its door
    };
    // At() is read here, before the first SetPosition, so the lobby case keeps the spot where the
    // player settled after loading. The inside case starts 0.5 off the door's axis, so the later x
    // check shows that the goto centres the player rather than moving it straight ahead.
    const Case cases[] = {
        {"the lobby", At(), false},
        {"inside the room", centre + glm::vec3(0.5f, -1.0f, 3.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        body->transform().SetPosition(c.start);
        std::string error;
        ASSERT_TRUE(scriptverbs::GotoObject("Oda_1/Door", error)) << error;
        EXPECT_NEAR(FlatDistance(At(), centre), 1.0f, 1e-3f);
        EXPECT_NEAR(At().x, centre.x, 1e-3f) << "along the door's thin axis, straight in front of it";
        EXPECT_EQ(At().z > centre.z, c.inside);
        EXPECT_NEAR(At().y, 0.0f, 0.05f) << "on the floor";
        { eng::GameObject* seen = AtViewCentre(); EXPECT_EQ(seen, door) << "the view centre rests on the door, not " << (seen ? seen->name : "nothing"); }
        // Half a second of frames runs after the jump, so a landing spot that overlaps a collider
        // or hangs over a gap would show up as drift or a fall.
        engine->Advance(0.5f);
        EXPECT_NEAR(FlatDistance(At(), centre), 1.0f, 0.02f) << "and the player stays there";
        EXPECT_GT(At().y, -0.05f);
    }
}

TEST_F(ScriptVerbs, LookTurnsTheViewAndLeavesThePlayerWhereItIs) {
    const glm::vec3 start = At();
    std::string error;
    ASSERT_TRUE(scriptverbs::LookAtObject("Oda_1/IncomeSign", error)) << error;
    EXPECT_EQ(At(), start);
    const glm::vec3 towards = glm::normalize(scriptverbs::BoxOf(*Named("Oda_1/IncomeSign")).centre -
                                             cam->transform().position());
    // A dot product of 0.9999 between unit vectors allows about 0.8 degrees of error.
    EXPECT_GT(glm::dot(cam->transform().forward(), towards), 0.9999f);
    EXPECT_NEAR(body->transform().eulerAngles().x, 0.0f, 1e-3f) << "the body stays upright; the camera pitches";
}

TEST_F(ScriptVerbs, NamesThatPickNoSingleObjectAreRefused) {
    engine->scene().CreateGameObject("StoredAway")->SetActive(false);
    struct Case {
        const char* name;
        const char* error;
    };
    const Case cases[] = {
        {"Door", "ambiguous: 14 objects match"},
        {"Oda_1/Nothing", "no such object"},
        {"StoredAway", "not active"},
    };
    const glm::vec3 start = At();
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(scriptverbs::GotoObject(c.name, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // Cleared so that the text left by GotoObject cannot satisfy the check on LookAtObject.
        error.clear();
        EXPECT_FALSE(scriptverbs::LookAtObject(c.name, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
    EXPECT_EQ(At(), start);
}

}  // namespace
