// The door component: the data every room door carries, and the sleeping countdown run in game time.
#include <cmath>

#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/gfx/WorldText.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/rooms/Kapi.h"
#include "game/state/StateFixture.h"

using namespace statetest;

namespace {

class KapiTest : public StateFixture {
protected:
    // A door leaf with its sleeping bar, as the room prefab lays them out.
    Kapi* Door(bool withBar = true) {
        eng::Scene& s = engine->scene();
        // The room number and bar references are assigned between BeginBuild and EndBuild, so the
        // door is fully wired by the time the build ends.
        s.BeginBuild();
        eng::GameObject* room = s.CreateGameObject("Room");
        bar = s.CreateGameObject("SleepingBar", &room->transform());
        fill = s.CreateGameObject("Fill", &bar->transform());
        // Starts at 0.3, neither empty nor full, so the scale of 0 seen after the first call
        // proves that the countdown reset it.
        fill->transform().SetLocalScale({0.3f, 1.0f, 1.0f});
        bar->SetActive(false);
        Kapi* k = s.CreateGameObject("Door", &room->transform())->AddComponent<Kapi>();
        k->odaID = 2;
        // Leaves out the fill but still sets canvasSleeping below, so the missing fill alone is
        // what stops the countdown.
        if (withBar) k->sleepingBar = fill;
        k->canvasSleeping = bar;
        s.EndBuild();
        return k;
    }
    eng::GameObject* bar = nullptr;
    eng::GameObject* fill = nullptr;
};

TEST_F(KapiTest, EveryRoomDoorKnowsItsRoomAndItsOwnBar) {
    content::RegisterScenes(*engine);
    ASSERT_TRUE(engine->LoadSceneNow(1)) << "the game scene builds";
    for (int i = 0; i < kOdaSayisi; ++i) {
        const std::string room = "Oda_" + std::to_string(i);
        SCOPED_TRACE(room);
        eng::GameObject* oda = eng::ActiveScene().Find(room);
        ASSERT_NE(oda, nullptr);
        eng::Transform* door = oda->transform().Find("DoorHinge")->Find("Door");
        Kapi* k = door->gameObject()->GetComponent<Kapi>();
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->odaID, i);
        EXPECT_EQ(door->gameObject()->tag, "door");
        // Compares object identity within the same room, so a door wired to a neighbour's bar
        // would fail even though the two bars look alike.
        EXPECT_EQ(k->sleepingBar.get(), oda->transform().Find("SleepingBar")->Find("Fill")->gameObject());
        EXPECT_EQ(k->canvasSleeping.get(), oda->transform().Find("SleepingBar")->gameObject());
        EXPECT_EQ(k->kapiKapanmaAcisi, glm::vec3(0.0f)) << "the door starts closed";
        EXPECT_NE(k->kapiAcilmaAcisi, k->kapiKapanmaAcisi);
        EXPECT_FALSE(k->isMusteriVar);
        auto* number = door->Find("Number")->gameObject()->GetComponent<eng::WorldText>();
        ASSERT_NE(number, nullptr);
        // Rooms count from 0 but their signs from 1: the door of Oda_0 reads "1".
        EXPECT_EQ(number->text, std::to_string(i + 1));
    }
}

TEST_F(KapiTest, SleepingBarFillsOverTenSecondsThenHides) {
    Kapi* k = Door();
    k->MusteriyiCikartmaGeriSayimi();
    EXPECT_TRUE(k->isMusteriVar);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 0.0f) << "the bar starts empty";

    engine->Advance(5.0f);
    EXPECT_NEAR(fill->transform().localScale().x, 0.5f, 0.01f) << "linear fill";
    // The guest calls twice; the second call must not restart the countdown.
    k->MusteriyiCikartmaGeriSayimi();
    // Brings the time to 9.9 seconds since the first call, just short of the end. The next 0.2
    // reaches 10.1, past it. Had the second call restarted the countdown, the guest would have
    // stayed until 15.
    engine->Advance(4.9f);
    EXPECT_TRUE(k->isMusteriVar);
    EXPECT_TRUE(bar->activeSelf());

    engine->Advance(0.2f);
    EXPECT_FALSE(k->isMusteriVar);
    EXPECT_FALSE(bar->activeSelf());
    // The fill keeps its full scale when the bar is hidden; ending the countdown does not empty
    // it.
    EXPECT_FLOAT_EQ(fill->transform().localScale().x, 1.0f);

    // Free again: the next guest starts a new countdown.
    k->MusteriyiCikartmaGeriSayimi();
    EXPECT_TRUE(k->isMusteriVar);
}

TEST_F(KapiTest, DoorWithoutSleepingBarStartsNoCountdown) {
    Kapi* k = Door(false);
    k->MusteriyiCikartmaGeriSayimi();
    engine->Advance(1.0f);
    EXPECT_FALSE(k->isMusteriVar);
    EXPECT_FALSE(bar->activeSelf());
}

}  // namespace

// People skip their door rays where no door can be ahead: that must never hide a door a ray would
// find, with doors closed or swung open, and it must skip most places.
TEST_F(KapiTest, NoDoorAheadMeansNoRayFindsOne) {
    content::RegisterScenes(*engine);
    ASSERT_TRUE(engine->LoadSceneNow(1)) << "the game scene builds";
    engine->Advance(1.0f / 60.0f);
    // Collects everything along the ray instead of the first hit, and includes triggers, so a door
    // behind a wall still counts. That makes the skip rule answer for more doors than a ray
    // stopped by the first obstacle would find.
    auto doorsOnRay = [](const glm::vec3& o, const glm::vec3& d) {
        int n = 0;
        for (const eng::RaycastHit& h :
             eng::Physics::RaycastAll(o, d, 3.0f, eng::Physics::kAllLayers, eng::QueryTriggerInteraction::Collide))
            n += h.collider->GetComponent<Kapi>() != nullptr;
        return n;
    };
    // Closed doors are tried first because the open pass swings the doors in the loaded scene and
    // does not close them again.
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "doors open" : "doors closed");
        if (open) {
            for (int i = 0; i < kOdaSayisi; ++i) {
                eng::Transform* door = eng::ActiveScene().Find("Oda_" + std::to_string(i))->transform().Find("DoorHinge")->Find("Door");
                door->SetLocalEulerAngles(door->gameObject()->GetComponent<Kapi>()->kapiAcilmaAcisi);
            }
            // A frame runs after the doors are swung, so the rays are cast once the engine has
            // stepped with them open, as it did for the closed pass.
            engine->Advance(1.0f / 60.0f);
        }
        int skipped = 0, seen = 0, rays = 0;
        // The grid has 35 x positions, 49 z positions and 8 headings, which makes 13720 rays a
        // pass.
        for (float x = -16.0f; x <= 8.0f; x += 0.7f)
            for (float z = -4.0f; z <= 30.0f; z += 0.7f)
                for (int a = 0; a < 8; ++a) {
                    // Headings are 45 degrees apart (0.785398 radians), and the extra 0.1 keeps
                    // them from running exactly along the x or z axis. Yaw 0 would point along +z.
                    const float yaw = a * 0.785398f + 0.1f;
                    const glm::vec3 o(x, 1.0f, z), d(std::sin(yaw), 0.0f, std::cos(yaw));
                    const bool may = Kapi::MayBeAhead(o, d, 3.0f);
                    const int found = doorsOnRay(o, d);
                    ++rays;
                    skipped += !may;
                    seen += found > 0;
                    // The rule is tested in one direction: a "no" must mean that no door is hit,
                    // while a "maybe" with no door only costs a ray.
                    if (!may) {
                        ASSERT_EQ(found, 0) << "a door on the ray from " << x << ", " << z << " at " << yaw;
                    }
                }
        // Guards against an empty pass: if no ray met a door, the assertion inside the loop would
        // hold whatever MayBeAhead answered.
        EXPECT_GT(seen, 50);             // the rays do meet doors
        // With 13720 rays, more than 8232 must be skipped. A MayBeAhead that answered true
        // everywhere would pass the check in the loop but fail here.
        EXPECT_GT(skipped, rays * 6 / 10);  // and most are skipped
    }
}
