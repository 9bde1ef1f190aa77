// The staff run the hotel by themselves: played headless through the whole game scene.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "support/HeadlessPlay.h"
#include "support/RunProcess.h"

using testsupport::ReadAll;
using testsupport::RunProcess;
using testsupport::TempDir;

namespace {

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

}  // namespace
