/*
 * Checks ray queries against box and capsule colliders in a live scene: which collider is
 * reported, at what distance, and how masks, triggers and collider state change the answer. Tests
 * place boxes with Box and cast mostly through the fixture's Cast, whose ray leaves the origin
 * along +Z, so an upright box centred at z with depth d is met at z - d/2. Edits made through
 * collider or object setters must show in the very next cast. A moved transform is looked for only
 * after Physics::SyncTransforms or an engine step.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SceneKit.h"

using namespace eng;
using testkit::Box;

namespace {

class RaycastTest : public testkit::EngineTest {
protected:
    // A ray from the origin along +Z.
    bool Cast(RaycastHit& hit, float maxDistance = Physics::kInfinity, uint32_t mask = Physics::kAllLayers) {
        return Physics::Raycast(glm::vec3(0.0f), glm::vec3(0, 0, 1), maxDistance, mask, hit);
    }
};

TEST_F(RaycastTest, ReturnsTheNearestOfSeveralCollidersWithPointNormalAndObject) {
    // The nearest box is created second of three, so neither the first nor the last one created is
    // the right answer by luck.
    Box(scene, "far", {0, 0, 8}, {1, 1, 1});
    GameObject* nearBox = Box(scene, "near", {0, 0, 3}, {1, 1, 1});
    nearBox->tag = "door";
    Box(scene, "middle", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.gameObject, nearBox);
    EXPECT_EQ(hit.collider, nearBox->GetComponent<Collider>());
    EXPECT_EQ(hit.transform, &nearBox->transform());
    EXPECT_EQ(hit.tag(), "door");
    // The box is 1 deep and centred at 3, so its near face is at 2.5; the normal points back
    // towards the ray.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
}

// A door whose face is at `doorAt` against a ray of `length`: the length is inclusive.
struct LengthCase {
    float doorAt;
    float length;
    bool hit;
};

class RaycastLengthTest : public RaycastTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(RaycastLengthTest, MaxDistanceIsInclusive) {
    const LengthCase c = GetParam();
    // The box is 0.1 deep, so moving its centre back by 0.05 puts the near face exactly at doorAt:
    // a door at 1.5 has its centre at 1.55 and meets a 1.5 ray at its very end.
    Box(scene, "door", {0, 0, c.doorAt + 0.05f}, {1, 2, 0.1f});
    RaycastHit hit;
    EXPECT_EQ(Cast(hit, c.length), c.hit);
    if (c.hit) {
        EXPECT_NEAR(hit.distance, c.doorAt, 1e-4f);
    }
}

// Lengths of 1.5 and 3 are each tried with a face at or just within reach and one just beyond it;
// the last case shows that an infinite length still reports a finite distance.
INSTANTIATE_TEST_SUITE_P(Doors, RaycastLengthTest,
                         ::testing::Values(LengthCase{1.5f, 1.5f, true}, LengthCase{1.6f, 1.5f, false},
                                           LengthCase{2.99f, 3.0f, true}, LengthCase{3.01f, 3.0f, false},
                                           LengthCase{40.0f, Physics::kInfinity, true}));

TEST_F(RaycastTest, LayerMaskSelectsLayersAndSkipsNearerOnesOutsideIt) {
    Box(scene, "wall3", {0, 0, 2}, {1, 1, 0.2f}, false, 3);
    GameObject* on7 = Box(scene, "floor7", {0, 0, 4}, {1, 1, 0.2f}, false, 7);
    RaycastHit hit;
    // The mask has one bit per layer, so 1u << 7 admits layer 7 alone and the nearer wall on layer
    // 3 must not block the ray.
    ASSERT_TRUE(Cast(hit, Physics::kInfinity, 1u << 7));
    EXPECT_EQ(hit.gameObject, on7);
    EXPECT_FALSE(Cast(hit, Physics::kInfinity, 1u << 19));
    // The layer is read live, so moving an object to another layer takes effect at once.
    on7->SetLayer(19);
    EXPECT_TRUE(Cast(hit, Physics::kInfinity, 1u << 19));
}

TEST_F(RaycastTest, TriggersAreHitOnlyWhenTheSceneSettingOrTheCallAsks) {
    Box(scene, "zone", {0, 0, 2}, {1, 1, 1}, true);
    GameObject* wall = Box(scene, "wall", {0, 0, 5}, {1, 1, 1});
    RaycastHit hit;
    // The plain cast below relies on this default: with triggers ignored, the ray passes the
    // zone's face at 1.5 and reaches the wall at 4.5.
    EXPECT_FALSE(Physics::queriesHitTriggers());
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.gameObject, wall);
    // The argument overrides the scene setting for this one call, while the setting itself is
    // still off.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10.0f, Physics::kAllLayers, hit,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject->name, "zone");
    Physics::SetQueriesHitTriggers(true);
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.gameObject->name, "zone");
}

TEST_F(RaycastTest, SwitchingTriggerAndEnabledIsSeenByTheNextQuery) {
    GameObject* door = Box(scene, "door", {0, 0, 2}, {1, 1, 0.2f});
    auto* col = door->GetComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    // Each switch is undone before the next is tried, so every miss has a single cause. No engine
    // step runs in between, which means the setters themselves must reach the physics world.
    col->SetTrigger(true);
    EXPECT_FALSE(Cast(hit));
    col->SetTrigger(false);
    EXPECT_TRUE(Cast(hit));
    col->SetEnabled(false);
    EXPECT_FALSE(Cast(hit));
    col->SetEnabled(true);
    door->SetActive(false);
    EXPECT_FALSE(Cast(hit));
}

TEST_F(RaycastTest, RayStartingInsideAColliderDoesNotHitIt) {
    // This box spans -1 to 1 around the ray's start. If its inner faces counted, it would be
    // reported at distance 1, ahead of the box at 3.5.
    Box(scene, "around", {0, 0, 0}, {2, 2, 2});
    GameObject* ahead = Box(scene, "ahead", {0, 0, 4}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.gameObject, ahead);
}

TEST_F(RaycastTest, MovedObjectsAreSeenAfterTheStepOrASync) {
    GameObject* box = Box(scene, "box", {0, 0, 3}, {1, 1, 1});
    box->transform().SetPosition({0, 0, 6});
    // Pushes the new position into the physics world without advancing a frame; further down,
    // Frames(1) has to give the same result through the step.
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
    box->transform().SetPosition({0, 0, 9});
    Frames(1);
    ASSERT_TRUE(Cast(hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
}

// The same ray cast again and again (a player standing still) is answered from the last cast until
// anything it could meet changes: each change below must be seen by the very next cast (or, for a
// moved object, after the step), with nothing else cast in between.
TEST_F(RaycastTest, ARepeatedRaySeesEveryChangeOfWhatItCanMeet) {
    struct Change {
        const char* what;
        std::function<void(GameObject* box, GameObject* parent)> apply;
        bool stepFirst;      // moved transforms reach the world at the step
        float nextDistance;  // < 0: nothing is hit afterwards
    };
    // The box starts at z 4 with its face at 3.5. Moved to 7, the face is at 6.5; with the parent
    // at 2, the box is carried to 6 and the face to 5.5; grown to a depth of 3, the face comes
    // forward to 4 - 1.5 = 2.5.
    const Change changes[] = {
        {"moved", [](GameObject* b, GameObject*) { b->transform().SetPosition({0, 0, 7}); }, true, 6.5f},
        {"its parent moved", [](GameObject*, GameObject* p) { p->transform().SetPosition({0, 0, 2}); }, true, 5.5f},
        {"grown", [](GameObject* b, GameObject*) { b->GetComponent<BoxCollider>()->SetSize({1, 1, 3}); }, false, 2.5f},
        {"turned to a trigger", [](GameObject* b, GameObject*) { b->GetComponent<BoxCollider>()->SetTrigger(true); }, false, -1},
        {"moved to another layer", [](GameObject* b, GameObject*) { b->SetLayer(5); }, false, -1},
        {"deactivated", [](GameObject* b, GameObject*) { b->SetActive(false); }, false, -1},
        {"collider disabled", [](GameObject* b, GameObject*) { b->GetComponent<BoxCollider>()->SetEnabled(false); }, false, -1},
        {"destroyed", [](GameObject* b, GameObject*) { b->scene()->DestroyImmediate(b); }, false, -1},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // The previous case ends with a box at z 1.5, which would be hit before the new one if it
        // stayed.
        scene.UnloadAll(false);
        GameObject* parent = scene.CreateGameObject("parent");
        GameObject* box = Box(scene, "box", {0, 0, 4}, {1, 1, 1});
        box->transform().SetParent(&parent->transform());
        Frames(1);
        RaycastHit hit;
        // Repeating the identical cast gives a remembered answer the chance to be in use when the
        // change arrives.
        for (int i = 0; i < 3; ++i) {
            // The mask leaves out layer 5 only. Boxes start on layer 0, so they are seen until the
            // layer case moves one to 5.
            ASSERT_TRUE(Cast(hit, 20.0f, ~(1u << 5)));
            EXPECT_EQ(hit.gameObject, box);
            EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
        }
        c.apply(box, parent);
        // Stepping in the other cases too would hide an answer that is refreshed only by the step.
        if (c.stepFirst) Frames(1);
        if (c.nextDistance < 0) {
            EXPECT_FALSE(Cast(hit, 20.0f, ~(1u << 5)));
        } else {
            ASSERT_TRUE(Cast(hit, 20.0f, ~(1u << 5)));
            EXPECT_NEAR(hit.distance, c.nextDistance, 1e-4f);
        }
        // A new box in the way is met as well, once it is in the world.
        GameObject* nearer = Box(scene, "nearer", {0, 0, 1.5f}, {1, 1, 1});
        // Its face at z 1 is nearer than every distance in the table, so it must win whatever the
        // change did.
        ASSERT_TRUE(Cast(hit, 20.0f, ~(1u << 5)));
        EXPECT_EQ(hit.gameObject, nearer);
    }
}

TEST_F(RaycastTest, RotatedAndScaledBoxesAndCapsules) {
    // A box turned 45 degrees about Y presents an edge: sqrt(0.5) nearer than its centre.
    GameObject* box = Box(scene, "turned", {0, 0, 5}, {1, 1, 1});
    box->transform().SetEulerAngles({0, 45, 0});
    GameObject* scaled = Box(scene, "scaled", {3, 0, 5}, {1, 1, 1});
    // Scale multiplies the collider's size: a depth of 1 becomes 4, and the face moves to 5 - 2 =
    // 3.
    scaled->transform().SetLocalScale({1, 1, 4});
    GameObject* cap = scene.CreateGameObject("capsule");
    cap->transform().SetPosition({-3, 0, 5});
    auto* cc = cap->AddComponent<CapsuleCollider>();
    cc->SetRadius(0.5f);
    cc->SetHeight(2.0f);
    // Rotation, scale and the capsule's position were set through transforms, so a step has to run
    // before the casts.
    Frames(1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(0.5f), 1e-3f);
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    // Side of the capsule, then its top cap from above.
    ASSERT_TRUE(Physics::Raycast({-3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({-3, 5, 5}, {0, -1, 0}, hit));
    // The height of 2 includes both round caps, so the top is at y 1 and a ray from y 5 travels 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
}

TEST_F(RaycastTest, RaycastAllReturnsEveryHitNearestFirst) {
    Box(scene, "c", {0, 0, 9}, {1, 1, 1});
    Box(scene, "a", {0, 0, 3}, {1, 1, 1});
    Box(scene, "b", {0, 0, 6}, {1, 1, 1});
    Box(scene, "aside", {5, 0, 6}, {1, 1, 1});
    // The boxes were created as c, a, b, so the order must come from the query. The length 8.6
    // just reaches c's face at 8.5, and "aside" lies 5 units off the ray.
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 8.6f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->name, "a");
    EXPECT_EQ(hits[1].gameObject->name, "b");
    EXPECT_EQ(hits[2].gameObject->name, "c");
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 2.0f).empty());
}

TEST_F(RaycastTest, DegenerateInputHitsNothingAndZeroSizeCollidersAreNamedOnce) {
    // The spy must exist before the flat box does, because the warning is expected before any cast
    // or step.
    testkit::LogSpy log;
    GameObject* flat = Box(scene, "FlatPanel", {0, 0, 2}, {1, 0, 1});
    Box(scene, "Behind", {0, 0, 6}, {1, 1, 1});
    EXPECT_TRUE(log.Contains("BoxCollider on 'FlatPanel'"));
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.gameObject->name, "Behind");
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1.0f, Physics::kAllLayers, hit));
    // Fixing the size brings it back.
    flat->GetComponent<BoxCollider>()->SetSize({1, 1, 1});
    // SetSize works without a step: the panel's face is now at 1.5, in front of "Behind" at 5.5.
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.gameObject, flat);

    // Scaled to zero (the game hides objects that way): ignored, and no warning.
    testkit::LogSpy quiet;
    flat->transform().SetLocalScale(glm::vec3(0.0f));
    Frames(1);
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.gameObject->name, "Behind");
    // A second spy is needed here, since the first still holds the earlier warning about the same
    // panel.
    EXPECT_FALSE(quiet.Contains("FlatPanel"));
}

TEST_F(RaycastTest, DestroyedCollidersLeaveTheWorld) {
    GameObject* a = Box(scene, "a", {0, 0, 2}, {1, 1, 1});
    Box(scene, "b", {0, 0, 5}, {1, 1, 1});
    Destroy(a);
    // Destroy takes effect at the end of a frame, so the box is still there until this step.
    Frames(1);
    RaycastHit hit;
    ASSERT_TRUE(Cast(hit));
    EXPECT_EQ(hit.gameObject->name, "b");
    // Shows that the collider has left the world's count and is not merely skipped by the query.
    EXPECT_EQ(engine.GetSystem<PhysicsWorld>().colliderCount(), 1u);
}

}  // namespace
