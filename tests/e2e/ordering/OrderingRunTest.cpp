// Ordering two items, waiting for the truck, unloading it and its box, and placing both in room 1,
// played headless through the game; then a restart rebuilds the room.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/Prefs.h"
#include "support/HeadlessPlay.h"
#include "support/RunProcess.h"

using testsupport::ReadAll;
using testsupport::RunProcess;
using testsupport::TempDir;

namespace {

// A fresh data folder whose tutorial is over, with room 0 unlocked and empty.
std::string FreshData(const TempDir& tmp) {
    const std::string dir = testsupport::DataPastTutorial(tmp);
    std::ofstream(dir + "/odaData_0.json")
        << R"({"odaID":0,"allEsyaID":[],"allEsyaPosition":[],"allEsyaRotation":[],"allEsyaOrderID":[],)"
           R"("allCopMiktari":0,"perdeAcildiMi":true,"yatakTemizlendiMi":true,"odaKilitli":false,"odaBos":true,)"
           R"("odaDolu":false,"odaKirli":false,"kalanGun":0,"odaDegeri":0,"satinAlmaDegeri":0,"satinAlmaYildizDegeri":1})";
    return dir;
}

testsupport::ProcessResult Play(const TempDir& tmp, const std::string& data, const std::string& script) {
    return testsupport::PlayHeadless(HOTEL_BINARY, tmp, data, script, 90);
}

using testsupport::Has;

TEST(OrderingRun, OrderUnloadPlaceAndRestart) {
    TempDir tmp;
    const std::string data = FreshData(tmp);
    // The bed (item 0, 100 coins) and the toilet (item 41, 80 coins) are 2 x 5 s away; the seed puts the
    // delivery box on the second spot.
    auto r = Play(tmp, data,
                  "wait 0.3\n"
                  "goto OrderPC\n"
                  "look OrderPC\n"
                  "press SiparisPCBTN\n"
                  "wait 1\n"
                  "press UrunBTN_0/CoinBTN\n"
                  "press SolMenuBTN_1\n"
                  "press UrunBTN_41/CoinBTN\n"
                  "press SiparisiVerBTN\n"
                  "wait 20\n"
                  "goto BoxSpot_0\n"
                  "look TruckArriving\n"
                  "tap 50% 50%\n"
                  "wait 1\n"
                  "expect SiparisPCBTN shown\n"
                  "goto BoxSpot_2\n"
                  "look EsyaKutusu_1\n"
                  "tap 50% 50%\n"
                  "wait 1.5\n"
                  "goto Oda_0/Door\n"
                  "wait 0.5\n"
                  "key w 1.2\n"
                  "wait 0.5\n"
                  "press BagBTN\n"
                  "wait 1.2\n"
                  "press cantaBTN_0\n"
                  "wait 0.3\n"
                  "look Oda_0/Floor\n"
                  "wait 0.5\n"
                  "press YerlestirBTN\n"
                  "wait 0.3\n"
                  "goto Oda_0/BathFloor\n"
                  "wait 0.3\n"
                  "press BagBTN\n"
                  "wait 1.2\n"
                  "press cantaBTN_0\n"
                  "wait 0.3\n"
                  "look Oda_0/BathFloor\n"
                  "wait 0.5\n"
                  "press YerlestirBTN\n"
                  "wait 0.5\n"
                  "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "Delivery box EsyaKutusu_1 is waiting")) << r.output;
    const std::string player = ReadAll(data + "/oyuncuVeri.json");
    EXPECT_TRUE(Has(player, "\"coin\":70,")) << player;
    EXPECT_TRUE(Has(player, "\"allCantaEsyaID\":[],\"allCantaEsyaOrderID\":[]")) << player;
    const std::string room = ReadAll(data + "/odaData_0.json");
    EXPECT_TRUE(Has(room, "\"allEsyaID\":[0,41],\"allEsyaPosition\":[{")) << room;
    EXPECT_TRUE(Has(room, "\"allEsyaRotation\":[{")) << room;
    const std::string events = ReadAll(data + "/analytics.jsonl");
    EXPECT_TRUE(Has(events, "\"event\":\"item_loaded\"")) << events;
    EXPECT_TRUE(Has(events, "\"event\":\"item_placed\"")) << events;

    // Both pieces are rebuilt, and standing in the room shows its daily price: (60 + 50) / 10.
    r = Play(tmp, data,
                  "wait 0.3\n"
                  "look item_041\n"
                  "look item_000\n"
                  "goto Oda_0/Door\n"
                  "wait 0.5\n"
                  "key w 1.2\n"
                  "wait 0.8\n"
                  "expect degerTam_txt text <color=green> $11</color>\n"
                  "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(ReadAll(data + "/odaData_0.json"), room) << "a restart changes nothing";
}

}  // namespace
