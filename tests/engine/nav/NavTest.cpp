#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gfx/Mesh.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/SceneKit.h"
#include "engine/tween/TransformTweens.h"

using namespace eng;
using testkit::Box;

namespace {

// A 20 x 20 m floor with its top at y = 0; walls are 3 m tall boxes marked not walkable.
class NavTest : public testkit::EngineTest {
protected:
    GameObject* Floor(const glm::vec3& center = {0, -0.25f, 0}, const glm::vec3& size = {20, 0.5f, 20}) {
        GameObject* f = Box(scene, "floor", center, size);
        f->AddComponent<NavWalkable>();
        return f;
    }
    GameObject* Wall(const glm::vec3& center, const glm::vec3& size) {
        GameObject* w = Box(scene, "wall", center, size);
        w->AddComponent<NavWalkable>()->area = NavArea::NotWalkable;
        return w;
    }
    NavAgent* Agent(const std::string& name, const glm::vec3& pos) {
        GameObject* go = scene.CreateGameObject(name);
        go->transform().SetPosition(pos);
        return go->AddComponent<NavAgent>();
    }
    // Steps until `done` holds or `seconds` pass; true when it held.
    bool RunUntil(const std::function<bool()>& done, float seconds, const std::function<void()>& each = {}) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            engine.Step(1.0f / 60.0f);
            if (each) each();
            if (done()) return true;
        }
        return false;
    }
    static bool Arrived(const NavAgent* a, float within = 0.5f) {
        return !a->pathPending() && a->remainingDistance() <= within;
    }
    NavWorld& nav() { return engine.GetSystem<NavWorld>(); }
};

TEST_F(NavTest, AgentWalksRoundAWallToItsDestination) {
    Floor();
    Wall({0, 1.5f, -2}, {0.2f, 3, 16});  // leaves a gap for z > 6
    NavAgent* a = Agent("guest", {-5, 0, -5});
    ASSERT_TRUE(nav().Bake());
    ASSERT_TRUE(a->SetDestination({5, 0, -5}));
    EXPECT_TRUE(a->pathPending());
    EXPECT_EQ(a->remainingDistance(), NavAgent::kUnknownDistance);

    float maxZ = -100.0f, firstKnown = -1.0f;
    const bool ok = RunUntil([&] { return Arrived(a); }, 30.0f,
                             [&] {
                                 const glm::vec3 p = a->transform().position();
                                 maxZ = std::max(maxZ, p.z);
                                 if (firstKnown < 0 && !a->pathPending()) firstKnown = a->remainingDistance();
                                 // Never inside the wall's footprint.
                                 ASSERT_FALSE(std::abs(p.x) < 0.1f && p.z < 6.0f) << p.x << ", " << p.z;
                             });
    ASSERT_TRUE(ok);
    EXPECT_GT(maxZ, 6.0f);                                        // it went round the end of the wall
    EXPECT_GT(firstKnown, 2 * std::sqrt(25.0f + 121.0f) - 1.0f);  // path length, not straight distance
    EXPECT_NEAR(a->transform().position().x, 5.0f, 0.5f);
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Complete);
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavTest, TwoAgentsSentThroughOneDoorBothArrive) {
    Floor();
    Wall({0, 1.5f, -5.3f}, {0.2f, 3, 9.4f});  // door from z = -0.6 to 0.6
    Wall({0, 1.5f, 5.3f}, {0.2f, 3, 9.4f});
    NavAgent* a = Agent("a", {-5, 0, -1});
    NavAgent* b = Agent("b", {-5, 0, 1});
    ASSERT_TRUE(nav().Bake());
    ASSERT_TRUE(a->SetDestination({5, 0, 1}));
    ASSERT_TRUE(b->SetDestination({5, 0, -1}));
    float closest = 100.0f;
    EXPECT_TRUE(RunUntil([&] { return Arrived(a) && Arrived(b); }, 40.0f,
                         [&] {
                             closest = std::min(closest, glm::distance(a->transform().position(),
                                                                       b->transform().position()));
                         }));
    EXPECT_GT(a->transform().position().x, 4.0f);
    EXPECT_GT(b->transform().position().x, 4.0f);
    EXPECT_GT(closest, 0.3f);  // they steered round each other rather than through
}

TEST_F(NavTest, ObjectFollowsTheAgentAndFacesItsWay) {
    Floor();
    NavAgent* a = Agent("guest", {-5, 0, 0});
    a->angularSpeed = 720.0f;
    ASSERT_TRUE(a->SetDestination({5, 0, 0}));  // bakes on demand
    Frames(60);
    const glm::vec3 p = a->transform().position();
    EXPECT_GT(p.x, -4.0f);
    EXPECT_NEAR(p.y, 0.0f, 0.15f);
    EXPECT_GT(a->transform().forward().x, 0.95f);
    EXPECT_GT(a->velocity().x, 1.0f);
    EXPECT_LE(glm::length(a->velocity()), a->speed + 1e-3f);
}

TEST_F(NavTest, StoppingKeepsThePathAndResumingArrives) {
    Floor();
    NavAgent* a = Agent("guest", {-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    Frames(60);
    a->isStopped = true;
    Frames(90);
    const float x = a->transform().position().x;
    Frames(30);
    EXPECT_NEAR(a->transform().position().x, x, 1e-3f);  // it stands
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), 8.0f - x, 0.2f);
    a->isStopped = false;
    EXPECT_TRUE(RunUntil([&] { return Arrived(a, 0.05f); }, 20.0f));
}

TEST_F(NavTest, StoppingDistanceStopsShortWithoutOvershoot) {
    Floor();
    NavAgent* a = Agent("guest", {-8, 0, 0});
    a->speed = 6.0f;
    a->stoppingDistance = 1.0f;
    ASSERT_TRUE(a->SetDestination({4, 0, 0}));
    ASSERT_TRUE(RunUntil([&] { return Arrived(a, 1.0f) && glm::length(a->velocity()) < 0.05f; }, 10.0f));
    Frames(60);
    EXPECT_NEAR(a->transform().position().x, 3.0f, 0.2f);
}

// A queue of guests, each sent to its own stop 1.3 m behind the one before: neighbours push, and each
// must still come within its stopping distance (creeping towards it for ever stalls a game's queue).
TEST_F(NavTest, AQueueWithAStoppingDistanceAllArrive) {
    Floor();
    std::vector<NavAgent*> queue;
    for (int i = 0; i < 4; ++i) {
        NavAgent* a = Agent("guest" + std::to_string(i), {-8.0f + 0.8f * i, 0, 0.3f * (i % 2)});
        a->speed = 3.0f;
        a->radius = 0.3f;
        a->stoppingDistance = 0.5f;
        queue.push_back(a);
    }
    ASSERT_TRUE(nav().Bake());
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(queue[i]->SetDestination({4.0f - 1.3f * i, 0, 0}));
    EXPECT_TRUE(RunUntil(
        [&] { return std::all_of(queue.begin(), queue.end(), [](const NavAgent* a) { return Arrived(a, 0.5f); }); },
        20.0f));
}

// A crowd that has come to a stop is not stepped (a waiting queue costs nothing a frame), yet whatever
// concerns it wakes it: a new destination, an agent moved by hand, a walker that comes to push through.
TEST_F(NavTest, AStandingCrowdRestsAndWakesForWhatConcernsIt) {
    Floor();
    NavAgent* a = Agent("a", {-4, 0, 0});
    NavAgent* b = Agent("b", {-4, 0, 3});
    NavAgent* c = Agent("c", {4, 0, 3});  // never given a destination
    for (NavAgent* x : {a, b, c}) x->radius = 0.3f;
    ASSERT_TRUE(nav().Bake());
    ASSERT_TRUE(a->SetDestination({2, 0, 0}));
    ASSERT_TRUE(b->SetDestination({-2, 0, 3}));
    ASSERT_TRUE(RunUntil([&] { return nav().crowdAtRest(); }, 15.0f));
    EXPECT_TRUE(Arrived(a, 0.1f) && Arrived(b, 0.1f));
    const glm::vec3 restA = a->transform().position(), restB = b->transform().position();
    Frames(120);
    EXPECT_TRUE(nav().crowdAtRest());
    EXPECT_EQ(a->transform().position(), restA);
    EXPECT_EQ(b->transform().position(), restB);

    // A walker sent straight through where b stands: b is pushed aside or steered round, as a
    // stepped crowd would, and everyone comes to rest again.
    ASSERT_TRUE(c->SetDestination({-6, 0, 3}));
    EXPECT_FALSE(nav().crowdAtRest());
    float closest = 100.0f;
    ASSERT_TRUE(RunUntil([&] { return Arrived(c, 0.3f) && nav().crowdAtRest(); }, 20.0f,
                         [&] { closest = std::min(closest, glm::distance(c->transform().position(), b->transform().position())); }));
    EXPECT_GT(closest, 0.3f);

    // Moved by hand while resting: the agent is placed there, and walks back when told to.
    a->transform().SetPosition({2, 0, -4});
    Frames(2);
    EXPECT_NEAR(a->transform().position().z, -4.0f, 0.05f);
    ASSERT_TRUE(a->SetDestination({2, 0, 0}));
    EXPECT_TRUE(RunUntil([&] { return Arrived(a, 0.1f); }, 10.0f));

    // An agent that appears on top of a resting one: the two are pushed apart.
    ASSERT_TRUE(RunUntil([&] { return nav().crowdAtRest(); }, 10.0f));
    NavAgent* d = Agent("d", a->transform().position() + glm::vec3(0.1f, 0, 0));
    d->radius = 0.3f;
    Frames(60);
    EXPECT_GT(glm::distance(d->transform().position(), a->transform().position()), 0.5f);

    // A new speed or a stop/resume are parameters the crowd must hear about.
    ASSERT_TRUE(RunUntil([&] { return nav().crowdAtRest(); }, 10.0f));
    const float x0 = a->transform().position().x;
    a->speed = 6.0f;
    ASSERT_TRUE(a->SetDestination({-8, 0, 0}));
    a->isStopped = true;
    Frames(30);
    EXPECT_NEAR(a->transform().position().x, x0, 0.2f);
    a->isStopped = false;
    EXPECT_TRUE(RunUntil([&] { return Arrived(a, 0.1f); }, 10.0f));
}

TEST_F(NavTest, BadInputWarnsNamingTheObjectAndNeverCrashes) {
    testkit::LogSpy log;
    // No navmesh at all.
    NavAgent* a = Agent("Lonely", {0, 0, 0});
    EXPECT_FALSE(a->SetDestination({1, 0, 1}));
    EXPECT_TRUE(log.Contains("'Lonely'"));
    EXPECT_FALSE(nav().Bake());
    EXPECT_TRUE(log.Contains("nothing in the scene is marked walkable"));
    Frames(3);

    // A walkable marker on a floor too small for an agent, and a zero-size one.
    GameObject* tiny = Box(scene, "tiny", {0, -0.1f, 0}, {0.3f, 0.2f, 0.3f});
    tiny->AddComponent<NavWalkable>();
    GameObject* flat = Box(scene, "flat", {3, 0, 0}, {0, 0, 0});
    flat->AddComponent<NavWalkable>();
    EXPECT_FALSE(nav().Bake());
    EXPECT_TRUE(log.Contains("no area an agent"));
    EXPECT_FALSE(nav().hasNavMesh());

    // A real floor: a destination far off the mesh is refused with the object named.
    Floor({20, -0.25f, 0}, {10, 0.5f, 10});
    ASSERT_TRUE(nav().Bake());
    NavAgent* b = Agent("Wanderer", {20, 0, 0});
    EXPECT_FALSE(b->SetDestination({60, 0, 60}));
    EXPECT_TRUE(log.Contains("NavAgent on 'Wanderer': destination (60.00, 0.00, 60.00) is off the navmesh"));
    EXPECT_FALSE(b->pathPending());
    // A refused request never reads as arrived, whether or not the agent had somewhere to go before.
    EXPECT_EQ(b->remainingDistance(), NavAgent::kUnknownDistance);
    EXPECT_EQ(b->pathStatus(), NavPathStatus::Invalid);
    ASSERT_TRUE(b->SetDestination({21, 0, 1}));
    EXPECT_FALSE(b->SetDestination({60, 0, 60}));
    EXPECT_EQ(b->remainingDistance(), NavAgent::kUnknownDistance);
    b->ResetPath();
    EXPECT_EQ(b->remainingDistance(), 0.0f);
    // The agent placed off the mesh says so.
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_TRUE(log.Contains("NavAgent on 'Lonely': (0.00, 0.00, 0.00) is not on the navmesh"));
    Frames(5);
}

TEST_F(NavTest, UnreachableDestinationWalksAsNearAsItCanAndSaysSo) {
    testkit::LogSpy log;
    Floor({-5, -0.25f, 0}, {8, 0.5f, 8});
    Floor({6, -0.25f, 0}, {8, 0.5f, 8});  // a separate island 3 m away
    NavAgent* a = Agent("Stuck", {-5, 0, 0});
    ASSERT_TRUE(a->SetDestination({6, 0, 0}));
    EXPECT_TRUE(RunUntil([&] { return Arrived(a, 0.1f); }, 15.0f));
    EXPECT_EQ(a->pathStatus(), NavPathStatus::Partial);
    EXPECT_NEAR(a->transform().position().x, -1.3f, 0.3f);  // the island's edge, eroded by the radius
    EXPECT_TRUE(log.Contains("NavAgent on 'Stuck': destination"));
    EXPECT_TRUE(log.Contains("cannot be reached"));
}

TEST_F(NavTest, WalkableMeshesTeleportsAndResetAreHonoured) {
    // A floor given only as a render mesh (two triangles), wound either way.
    GameObject* plane = scene.CreateGameObject("plane");
    auto* mr = plane->AddComponent<MeshRenderer>();
    mr->mesh = std::make_shared<Mesh>();
    mr->mesh->positions = {{-6, 0, -6}, {6, 0, -6}, {6, 0, 6}, {-6, 0, 6}};
    mr->mesh->indices = {0, 1, 2, 0, 3, 2};
    plane->AddComponent<NavWalkable>();
    NavAgent* a = Agent("guest", {-4, 0, -4});
    ASSERT_TRUE(nav().Bake());
    EXPECT_GT(nav().polygonCount(), 0);
    ASSERT_TRUE(a->SetDestination({4, 0, 4}));
    Frames(30);
    EXPECT_GT(a->transform().position().x, -3.9f);

    // Moving the object by hand puts the agent there; it then goes on to its destination.
    a->transform().SetPosition({4, 0, -4});
    Frames(2);
    EXPECT_NEAR(a->transform().position().x, 4.0f, 0.2f);
    EXPECT_TRUE(RunUntil([&] { return Arrived(a); }, 10.0f));

    ASSERT_TRUE(a->Warp({-4, 0, 4}));
    EXPECT_FALSE(a->hasPath());
    Frames(30);
    EXPECT_NEAR(a->transform().position().x, -4.0f, 0.05f);
    ASSERT_TRUE(a->SetDestination({0, 0, 0}));
    a->ResetPath();
    Frames(30);
    EXPECT_NEAR(a->transform().position().x, -4.0f, 0.1f);
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(NavTest, CalculatePathAndSamplePosition) {
    Floor();
    Wall({0, 1.5f, -2}, {0.2f, 3, 16});
    ASSERT_TRUE(nav().Bake());
    std::vector<glm::vec3> corners;
    ASSERT_EQ(nav().CalculatePath({-5, 0, -5}, {5, 0, -5}, corners), NavPathStatus::Complete);
    ASSERT_GE(corners.size(), 3u);
    float len = 0;
    for (size_t i = 1; i < corners.size(); ++i) len += glm::distance(corners[i - 1], corners[i]);
    EXPECT_GT(len, 23.0f);
    glm::vec3 on;
    EXPECT_TRUE(nav().SamplePosition({3, 0.8f, 3}, on));
    EXPECT_NEAR(on.y, 0.0f, 0.15f);
    EXPECT_FALSE(nav().SamplePosition({0, 0, 40}, on));
    EXPECT_GT(nav().lastBakeMilliseconds(), 0.0);
}

}  // namespace

// A guest that stops and turns to face the desk: the turn tween is not undone by the agent's steering
// while it slows down, and steering turns it again once the tween is over.
TEST_F(NavTest, ATurnTweenWinsOverSteering) {
    Floor();
    NavAgent* a = Agent("guest", {-6, 0, 0});
    ASSERT_TRUE(nav().Bake());
    ASSERT_TRUE(a->SetDestination({6, 0, 0}));
    ASSERT_TRUE(RunUntil([&] { return a->transform().position().x > -2.0f; }, 10.0f));
    EXPECT_GT(a->transform().forward().x, 0.9f);  // steering faces along the way (+x)
    // Turned while walking: the tween has the last word until it ends, then steering takes over.
    const float yaw0 = std::atan2(a->transform().forward().x, a->transform().forward().z);
    DOTurnToFace(a->transform(), a->transform().position() + glm::vec3(0, 0, -5), 0.3f).SetEase(Ease::Linear);
    Frames(9);  // half way: exactly half the turn, however the agent steers
    const float yawHalf = std::atan2(a->transform().forward().x, a->transform().forward().z);
    EXPECT_NEAR(glm::degrees(yawHalf - yaw0), (glm::degrees(std::atan2(0.0f, -1.0f)) - glm::degrees(yaw0)) / 2, 0.05f);
    Frames(9);
    EXPECT_LT(a->transform().forward().z, -0.99f);
    ASSERT_TRUE(RunUntil([&] { return a->transform().forward().x > 0.9f; }, 3.0f));

    a->isStopped = true;
    DOTurnToFace(a->transform(), a->transform().position() + glm::vec3(0, 0, -5), 0.3f);
    Frames(18);
    EXPECT_LT(a->transform().forward().z, -0.999f) << "faces the desk at the end of the turn";
    Frames(30);
    EXPECT_LT(a->transform().forward().z, -0.999f) << "and keeps facing it while standing";
    a->isStopped = false;
    ASSERT_TRUE(RunUntil([&] { return a->transform().forward().x > 0.9f; }, 3.0f));
}
