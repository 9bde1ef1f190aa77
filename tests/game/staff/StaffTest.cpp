/*
 * Runs a cleaner and a receptionist through simulated frames and checks what they do to the rooms,
 * the guests and the computer panel. Kur builds the scene, lets the spawner create both from one
 * prefab and sorts them into two pointers, so each test calls it first. The tests then change the
 * room records in dc, step the engine and read back those records, the positions of the staff and,
 * for cleaned rooms, the saved files.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/SceneKit.h"
#include "game/guests/GuestFixture.h"
#include "game/player/Etkilesim.h"
#include "game/staff/YardimciAi.h"

using namespace guesttest;

namespace {

// The guest scene on a walkable floor, its four rooms in a row (x = -9, -3, 3, 9), and the staff spawner
// with a bare body template.
class StaffTest : public GuestFixture {
protected:
    void Kur() {
        BaslatMisafir();
        eng::Scene& s = engine->scene();
        s.BeginBuild();
        testkit::Box(s, "Floor", {0, -0.25f, 3}, {30, 0.5f, 30})->AddComponent<eng::NavWalkable>();
        for (int i = 0; i < kOda; ++i) dc->allOdaOBJ[i]->transform().SetPosition({-9.0f + 6.0f * i, 0, 0});
        s.CreateGameObject("ResepsiyonistCalismaYeri")->transform().SetPosition({0, 0, 11});
        eng::GameObject* ev = s.CreateGameObject("CleanerPost");
        ev->transform().SetPosition({0, 0, -6});
        eng::GameObject* masa = s.CreateGameObject("ReceptionistSpawn");
        masa->transform().SetPosition({3, 0, 12});
        player = s.CreateGameObject("Player");
        player->transform().SetPosition({0, 0, -12});
        eng::GameObject* cam = s.CreateGameObject("Camera", &player->transform());
        cam->tag = eng::Camera::kMainCameraTag;
        cam->AddComponent<eng::Camera>();
        et = player->AddComponent<Etkilesim>();
        ASSERT_TRUE(engine->GetSystem<eng::NavWorld>().Bake());
        auto* k = s.CreateGameObject("YardimciAIKontrol")->AddComponent<YardimciAIKontrol>();
        // Both roles share one body, and Govde sets no role, so yardimciTuru has to be given to
        // each after its creation.
        k->yardimciPrefab = k->yardimciTemizlikciPrefab = Govde();
        k->cleanerSpawnPos = ev;
        k->resepsionSpawnPos = masa;
        s.EndBuild();
        engine->Step(1.0f / 60.0f);
        for (YardimciAi* y : eng::FindObjectsOfType<YardimciAi>())
            (y->yardimciTuru == Yardimci::cleaner ? temizlikci : resepsiyonist) = y;
        ASSERT_TRUE(temizlikci && resepsiyonist);
    }

    static eng::PrefabRef Govde() {
        return std::make_shared<eng::Prefab>(eng::Prefab{"Staff", [](eng::Scene& s, eng::Transform* parent) {
            eng::GameObject* go = s.CreateGameObject("Staff", parent);
            go->AddComponent<eng::NavAgent>()->speed = 5.0f;
            go->AddComponent<YardimciAi>();
            return go;
        }});
    }

    // Changes the record in memory only, leaving one of the four state flags set. A saved file
    // that says odaBos later is therefore the cleaner's doing.
    void Kirlet(int id) {
        ODA& r = dc->allOda[id];
        r.odaKilitli = r.odaBos = r.odaDolu = false;
        r.odaKirli = true;
    }

    int TemizlikciliOdaSayisi() const {
        return static_cast<int>(std::count_if(dc->allOda.begin(), dc->allOda.end(),
                                              [](const ODA& r) { return r.OdadaTemizlikciVar(); }));
    }

    eng::GameObject* player = nullptr;
    Etkilesim* et = nullptr;
    YardimciAi* temizlikci = nullptr;
    YardimciAi* resepsiyonist = nullptr;
};

TEST_F(StaffTest, BothAreHiredOnceAndTargetingSkipsThem) {
    Kur();
    EXPECT_EQ(eng::FindObjectsOfType<YardimciAi>().size(), 2u);
    for (YardimciAi* y : {temizlikci, resepsiyonist}) {
        EXPECT_FALSE(y->IsIdle());
        EXPECT_EQ(y->gameObject()->tag, "Untagged");
        ASSERT_TRUE(y->baslangicPos);
    }
    EXPECT_NEAR(temizlikci->baslangicPos->transform().position().z, -6.0f, 1e-4f);
}

TEST_F(StaffTest, CleanerTakesDirtyRoomsInIdOrderOneAtATimeSkippingThePlayersRoom) {
    Kur();
    for (int id : {1, 2, 3}) Kirlet(id);
    dc->IslemdekiOdayiAta(1);  // the player stands in room 2
    // Room 1 is closed to the cleaner at first, so it sets off for 2. The player then moves to 2,
    // which frees 1, now the lowest dirty id, and leaves 3 for last: 2, 1, 3.
    std::vector<int32_t> sira;
    // At most 7200 frames, two simulated minutes; the break ends the loop once the third room is
    // done.
    for (int kare = 0; kare < 120 * 60; ++kare) {
        engine->Step(1.0f / 60.0f);
        ASSERT_LE(TemizlikciliOdaSayisi(), 1);
        const int32_t id = temizlikci->temizlenenOdaID;
        if (id != -1 && (sira.empty() || sira.back() != id)) {
            sira.push_back(id);
            ASSERT_TRUE(dc->allOda[id].OdadaTemizlikciVar());
            // The player walks into the room the cleaner has just set off for: the cleaning goes on.
            if (sira.size() == 1) dc->IslemdekiOdayiAta(id);
        }
        if (sira.size() == 3 && dc->allOda[3].odaBos) break;
    }
    EXPECT_EQ(sira, (std::vector<int32_t>{2, 1, 3}));
    for (int id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(dc->allOda[id].odaBos);
        EXPECT_FALSE(dc->allOda[id].odaKirli);
        EXPECT_FALSE(dc->allOda[id].OdadaTemizlikciVar());
        EXPECT_NE(ReadText(OdaYolu(id)).find("\"odaBos\":true"), std::string::npos);
    }
    // Nothing left: it walks home and stays.
    Ilerle(8.0f);
    EXPECT_LT(glm::distance(temizlikci->transform().position(), glm::vec3(0, 0, -6)), 0.8f);
    EXPECT_EQ(temizlikci->target.get(), temizlikci->baslangicPos.get());
}

TEST_F(StaffTest, ReceptionistBooksFromTheDeskAndHoldsTheComputer) {
    Kur();
    OdaHazirla(0);
    OdaHazirla(2);
    dc->IslemdekiOdayiAta(0);
    MisafirGelsin();
    // The walk to the desk is about 3 units at speed 5, under a second, and the ten seconds of
    // waiting start there. After 9 seconds no booking can have happened; after 18 it must have.
    Ilerle(9.0f);
    EXPECT_TRUE(dc->allOda[2].odaBos);  // not at the desk for 10 s yet
    Ilerle(9.0f);
    EXPECT_TRUE(dc->allOda[2].odaDolu);
    EXPECT_TRUE(dc->allOda[0].odaBos);  // the player's room is never given away
    EXPECT_LT(glm::distance(resepsiyonist->transform().position(), glm::vec3(0, 0, 11)), 0.8f);

    MisafirGelsin();
    // Room 0 is now the only ready one, but the player is in it. 15 seconds are more than the wait
    // needs, so the guest is held back by the player alone, and is booked once IslemdekiOdaIptal
    // releases the room.
    Ilerle(15.0f);
    EXPECT_TRUE(dc->allOda[0].odaBos);
    dc->IslemdekiOdaIptal();
    Ilerle(12.0f);
    EXPECT_TRUE(dc->allOda[0].odaDolu);

    // The computer stays closed to the player while the receptionist works.
    ui->PC_PNL->anchoredPosition.x = 2000.0f;
    et->islemdekiNesneninAdi = "pc";
    et->PCBTN();
    Ilerle(2.0f);
    EXPECT_FLOAT_EQ(ui->PC_PNL->anchoredPosition.x, 2000.0f);
    resepsiyonist->isIdle = true;
    et->islemdekiNesneninAdi = "pc";
    et->PCBTN();
    Ilerle(2.0f);
    EXPECT_FLOAT_EQ(ui->PC_PNL->anchoredPosition.x, 0.0f);
}

}  // namespace
