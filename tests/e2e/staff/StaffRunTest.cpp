// The staff run the hotel by themselves: played headless through the whole game scene, as the game
// program and in process (where the rooms can be watched second by second).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/HeadlessPlay.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "game/player/PlayerSceneFixture.h"
#include "game/staff/YardimciAi.h"
#include "support/RunProcess.h"

using testsupport::ReadAll;
using testsupport::RunProcess;
using testsupport::TempDir;

namespace {

constexpr int kOdalar = 3;

// Rooms 1 to 3 (ids 0 to 2) bought, with a bed and a toilet, and left dirty by earlier guests.
std::string KirliOda(int id) {
    return R"({"odaID":)" + std::to_string(id) +
           R"(,"allEsyaID":[0,41],"allEsyaPosition":[{"x":-0.5,"y":0,"z":4.5},{"x":1.5,"y":0,"z":6}],)"
           R"("allEsyaRotation":[{"x":0,"y":0,"z":0,"w":1},{"x":0,"y":0,"z":0,"w":1}],"allEsyaOrderID":[-1,-1],)"
           R"("allCopMiktari":1,"perdeAcildiMi":false,"yatakTemizlendiMi":false,"odaKilitli":false,"odaBos":false,)"
           R"("odaDolu":false,"odaKirli":true,"kalanGun":0,"odaDegeri":29,"satinAlmaDegeri":100,)"
           R"("satinAlmaYildizDegeri":1})";
}

int Sayi(const std::string& metin, const std::string& anahtar) {
    std::smatch m;
    if (!std::regex_search(metin, m, std::regex("\"" + anahtar + "\":(-?[0-9]+)"))) return -1;
    return std::stoi(m[1]);
}

TEST(StaffRun, ThreeDaysOfCleaningAndBookingWithoutThePlayer) {
    TempDir tmp;
    const std::string data = testsupport::DataPastTutorial(tmp);  // staff wait while the tutorial runs
    for (int id : {0, 1, 2}) std::ofstream(data + "/odaData_" + std::to_string(id) + ".json") << KirliOda(id);
    const auto r = RunProcess(HOTEL_BINARY, {"--headless", "--scene", "1", "--seed", "3", "--quit-after", "2500",
                                             "--data-dir", data});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string player = ReadAll(data + "/oyuncuVeri.json");
    EXPECT_EQ(Sayi(player, "nextDayGun"), 4) << player;
    // The rooms were dirty, so rent means the cleaner freed them and the receptionist booked guests.
    EXPECT_GE(Sayi(player, "coin"), 250 + 29) << player;
    for (int id : {0, 1, 2}) {
        SCOPED_TRACE(id);
        const std::string oda = ReadAll(data + "/odaData_" + std::to_string(id) + ".json");
        int durum = 0;
        for (const char* k : {"odaKilitli", "odaBos", "odaDolu", "odaKirli"})
            durum += oda.find(std::string("\"") + k + "\":true") != std::string::npos;
        EXPECT_EQ(durum, 1) << oda;
    }
}

class StaffDays : public playertest::PlayerScene {
protected:
    void BeforeLoad() override {
        for (int id = 0; id < kOdalar; ++id) statetest::WriteText(OdaYolu(id), KirliOda(id));
    }
    void TearDown() override {
        eng::Time::SetTimeScale(1.0f);
        PlayerScene::TearDown();
    }

    YardimciAi* Temizlikci() {
        for (YardimciAi* y : eng::FindObjectsOfType<YardimciAi>())
            if (y->yardimciTuru == Yardimci::cleaner) return y;
        return nullptr;
    }

    // Seconds the cleaner walks along the navmesh from its post to the room and back.
    float GidisDonus(const YardimciAi& y, int id) {
        const glm::vec3 ev = y.baslangicPos.get()->transform().position();
        const glm::vec3 oda = DataController::instance->allOdaOBJ[id]->transform().position();
        std::vector<glm::vec3> koseler;
        EXPECT_EQ(engine->GetSystem<eng::NavWorld>().CalculatePath(ev, oda, koseler), eng::NavPathStatus::Complete);
        float yol = 0.0f;
        for (size_t i = 1; i < koseler.size(); ++i) yol += glm::distance(koseler[i - 1], koseler[i]);
        return 2.0f * yol / y.nav.get()->speed;
    }
};

TEST_F(StaffDays, RoomsAreLetPaidAndCleanedAndNoneStaysDirtyLongerThanTheCleanersCycle) {
    engine->Advance(4.0f);  // hired, and the cleaner is at its post
    YardimciAi* temizlikci = Temizlikci();
    ASSERT_NE(temizlikci, nullptr);

    // The cleaner's cycle: one round of its routine for each room, in id order: the 1 s look for a
    // dirty room, the walk there, the 10 s clean, the 1 s pause and the walk back (it may turn to the
    // next room on its way home, which only shortens a round). A room dirtied just after the cleaner
    // set off for another waits at most for every other room to be cleaned once, so one round of all
    // rooms bounds every wait.
    float dongu = 0.0f;
    for (int id = 0; id < kOdalar; ++id) dongu += 1.0f + YardimciAi::kTemizlikSuresi + 1.0f + GidisDonus(*temizlikci, id);

    eng::Time::SetTimeScale(4.0f);  // four game seconds a frame-second, as a long headless run does
    const std::string gun0 = statetest::ReadText(PlayerYolu());
    // The rooms left dirty before the start have waited since the cleaner began its rounds.
    const float baslangic = 4.0f;
    std::array<float, kOdalar> kirliSejak{}, enUzun{}, sonKiralama{};
    std::array<int, kOdalar> kiralandi{}, temizlendi{};
    std::array<bool, kOdalar> oncekiKirli{}, oncekiDolu{};
    kirliSejak.fill(baslangic);
    oncekiKirli.fill(true);
    constexpr float kUcGun = 2500.0f;  // from 01:00 on the first day to just past the third midnight
    for (float t = baslangic; t < kUcGun;) {
        engine->Advance(1.0f);
        t += 1.0f;
        for (int id = 0; id < kOdalar; ++id) {
            const ODA& r = DataController::instance->allOda[id];
            if (r.odaKirli && !oncekiKirli[id]) kirliSejak[id] = t;
            if (r.odaKirli) enUzun[id] = std::max(enUzun[id], t - kirliSejak[id]);
            if (!r.odaKirli && oncekiKirli[id]) ++temizlendi[id];
            if (r.odaDolu && !oncekiDolu[id]) {
                ++kiralandi[id];
                sonKiralama[id] = t;
            }
            oncekiKirli[id] = r.odaKirli;
            oncekiDolu[id] = r.odaDolu;
        }
    }
    for (int id = 0; id < kOdalar; ++id) {
        SCOPED_TRACE(id);
        EXPECT_GE(kiralandi[id], 2) << "let more than once in three days";
        EXPECT_GT(sonKiralama[id], kUcGun - 120.0f) << "still let on the third evening: the hotel never stalls";
        EXPECT_GE(temizlendi[id], 2);
        EXPECT_LE(enUzun[id], dongu) << "the cleaner's cycle is " << dongu << " s";
    }

    const std::string player = statetest::ReadText(PlayerYolu());
    EXPECT_EQ(Sayi(player, "nextDayGun"), Sayi(gun0, "nextDayGun") + 3) << player;
    EXPECT_GE(Sayi(player, "coin"), 250 + 29 * 2 * kOdalar) << "rent paid for every letting";
    for (int id = 0; id < kOdalar; ++id) {
        SCOPED_TRACE(id);
        const std::string oda = statetest::ReadText(OdaYolu(id));
        int durum = 0;
        for (const char* k : {"odaKilitli", "odaBos", "odaDolu", "odaKirli"})
            durum += oda.find(std::string("\"") + k + "\":true") != std::string::npos;
        EXPECT_EQ(durum, 1) << oda;
    }
    std::printf("cleaner's cycle %.1f s; longest dirty %.0f, %.0f, %.0f s; let %d, %d, %d times\n", dongu,
                enUzun[0], enUzun[1], enUzun[2], kiralandi[0], kiralandi[1], kiralandi[2]);
}

}  // namespace
