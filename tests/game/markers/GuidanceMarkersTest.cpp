/*
 * Checks which guidance marker shows, and what it points at, in the loaded hotel scene. Each test
 * changes the state that the markers depend on (dirty rooms, the tutorial number, a ready truck, a
 * waiting guest), lets one checking interval pass with Checked, and then reads the marker's active
 * flag and target. Without that wait a marker may still show the earlier state.
 */
#include <gtest/gtest.h>

#include "engine/storage/Settings.h"
#include "game/guests/MusteriKontrol.h"
#include "game/markers/GuidanceMarkers.h"
#include "game/markers/KosedeIcon.h"
#include "game/ordering/SiparisKontrol.h"
#include "game/player/PlayerSceneFixture.h"
#include "game/staff/YardimciAi.h"
#include "game/ui/TutorialKontrol.h"

namespace {

// The game scene with nobody hired, so the rooms stay as the test leaves them and the player serves.
class MarkersInTheHotel : public playertest::PlayerScene {
protected:
    // The setting has to be in place before the scene loads; TearDown clears it so that it does
    // not leak into other tests.
    void BeforeLoad() override { eng::Settings::Override(YardimciAIKontrol::kKapaliAyari, "true"); }
    void TearDown() override {
        eng::Settings::Clear();
        PlayerScene::TearDown();
    }
    KosedeIcon* Marker(const char* name) { return Named(std::string("MarkersUI/") + name)->GetComponent<KosedeIcon>(); }
    bool Shown(const char* name) { return Marker(name)->gameObject()->activeSelf(); }
    // Clears the locked and occupied flags too, so the room ends up either dirty or free, never
    // both.
    void Kirlet(int id, bool kirli = true) {
        ODA& r = DataController::instance->allOda[id];
        r.odaKilitli = r.odaBos = r.odaDolu = false;
        r.odaKirli = kirli;
        r.odaBos = !kirli;
    }
    // The extra 0.05 s makes sure that a periodic check falls within the wait.
    void Checked() { engine->Advance(GuidanceMarkers::kBakmaAraligi + 0.05f); }
};

TEST_F(MarkersInTheHotel, TheFirstDirtyRoomNobodyCleansOutsideThePlayersRoom) {
    DataController& dc = *DataController::instance;
    EXPECT_EQ(GuidanceMarkers::RoomToPoint(dc), -1);
    Checked();
    EXPECT_FALSE(Shown("DirtyRoomMarker"));

    Kirlet(5);
    // Room 2 is soiled after room 5 and still wins: the lowest index counts, not the order of
    // soiling.
    Kirlet(2);
    Checked();
    ASSERT_TRUE(Shown("DirtyRoomMarker"));
    EXPECT_EQ(Marker("DirtyRoomMarker")->target.get(), Named("Oda_2/DoorHinge/Door/Number"));

    dc.allOda[2].OdadaTemizlikciVar(true);  // the cleaner has taken it
    Checked();
    EXPECT_EQ(Marker("DirtyRoomMarker")->target.get(), Named("Oda_5/DoorHinge/Door/Number"));

    // Room 2 has its cleaner and room 5 the player, so no room is left to point at.
    dc.islemdekiOda = &dc.allOda[5];  // the player is inside
    Checked();
    EXPECT_FALSE(Shown("DirtyRoomMarker"));

    dc.islemdekiOda = nullptr;
    Kirlet(5, false);
    dc.allOda[2].OdadaTemizlikciVar(false);
    EXPECT_EQ(GuidanceMarkers::RoomToPoint(dc), 2);
}

TEST_F(MarkersInTheHotel, NoneWhileTheTutorialLeadsThePlayer) {
    TutorialKontrol* t = TutorialKontrol::instance.get();
    ASSERT_NE(t, nullptr);
    Kirlet(2);
    t->currentTutorialNo = 12;
    Checked();
    EXPECT_FALSE(Shown("DirtyRoomMarker"));
    // The room stays dirty throughout; only the tutorial number changes, with -1 meaning that no
    // tutorial step is active.
    t->currentTutorialNo = -1;
    Checked();
    EXPECT_TRUE(Shown("DirtyRoomMarker"));
}

TEST_F(MarkersInTheHotel, TheTruckWhileItsOrderWaits) {
    Checked();
    EXPECT_FALSE(Shown("TruckMarker"));
    eng::GameObject* truck = engine->scene().CreateGameObject("Truck");
    // A bare object with the ready tag is enough, so the marker depends on the tag and not on a
    // Kamyonet component.
    truck->tag = Kamyonet::kHazirTag;
    Checked();
    ASSERT_TRUE(Shown("TruckMarker"));
    EXPECT_EQ(Marker("TruckMarker")->target.get(), truck);
    eng::Destroy(truck);  // unloaded: it drives off as another object
    Checked();
    EXPECT_FALSE(Shown("TruckMarker"));
}

TEST_F(MarkersInTheHotel, TheReceptionWhileAGuestWaitsAndNoReceptionistServes) {
    const MusteriKontrol* queue = eng::FindObjectOfType<MusteriKontrol>();
    ASSERT_NE(queue, nullptr);
    EXPECT_FALSE(Shown("ReceptionMarker"));
    // Waits at most 120 x 0.5 s = 60 s and stops as soon as a guest stands at the desk.
    for (int i = 0; i < 120 && !queue->SiradakiGeldiMi(); ++i) engine->Advance(0.5f);
    ASSERT_TRUE(queue->SiradakiGeldiMi()) << "a guest reaches the desk within a minute";
    Checked();
    ASSERT_TRUE(Shown("ReceptionMarker"));
    EXPECT_EQ(Marker("ReceptionMarker")->target.get(), Named("Hotel/Lobby/Desk/PC"));

    eng::Scene& s = engine->scene();
    s.BeginBuild();
    auto* r = s.CreateGameObject("Receptionist")->AddComponent<YardimciAi>();
    r->yardimciTuru = Yardimci::receptionist;
    // The guest is still waiting; a receptionist who is not idle is what hides the marker.
    r->isIdle = false;
    s.EndBuild();
    Checked();
    EXPECT_FALSE(Shown("ReceptionMarker"));
}

}  // namespace
