// Buying a room at its door and cleaning a dirty room by taps, played headless through the game.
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

// A fresh data folder whose tutorial is over, so locked doors offer the buy button.
std::string FreshData(const TempDir& tmp) {
    return testsupport::DataPastTutorial(tmp);
}

// Both tests drive the game program through here: the script supplies the input and the data
// folder is where the save files are read back afterwards.
testsupport::ProcessResult Play(const TempDir& tmp, const std::string& data, const std::string& script) {
    return testsupport::PlayHeadless(HOTEL_BINARY, tmp, data, script, 30);
}

using testsupport::Has;

TEST(RoomsRun, BuyRoomOneAtItsDoorThenWalkIn) {
    TempDir tmp;
    const std::string data = FreshData(tmp);
    // At a locked door the buy button must show its price while the clean button stays hidden.
    // After the purchase the script returns to the door and walks in, since buying alone would not
    // show that the door lets the player through.
    auto r = Play(tmp, data,
                  "wait 0.3\n"
                  "goto Oda_1/Door\n"
                  "expect odaSatinAlBTN shown\n"
                  "expect odaSatinAlBTNMiktar_txt text $100\n"
                  "expect cleanBTN hidden\n"
                  "press odaSatinAlBTN\n"
                  "wait 0.3\n"
                  "expect odaSatinAlBTN hidden\n"
                  "goto Oda_1/Door\n"  // the door opens on approach
                  "wait 0.5\n"
                  "key w 1.2\n"
                  "wait 0.3\n"
                  "quit\n");
    // An unmet expectation or a script error also gives a non-zero exit code, so the saves are
    // read only when the whole script held.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The save file counts rooms from 0 while the event and the log below count from 1, so
    // odaData_1 and room 2 are the same room.
    const std::string room = ReadAll(data + "/odaData_1.json");
    EXPECT_TRUE(Has(room, "\"odaKilitli\":false")) << room;
    EXPECT_TRUE(Has(room, "\"odaBos\":true")) << room;
    // The price of 100 leaves 150 of the 250 starting coins, and the event below must report the
    // same balance.
    EXPECT_TRUE(Has(ReadAll(data + "/oyuncuVeri.json"), "\"coin\":150"));
    const std::string events = ReadAll(data + "/analytics.jsonl");
    EXPECT_TRUE(Has(events, "\"event\":\"room_opened\",\"params\":{\"ordinal\":")) << events;
    EXPECT_TRUE(Has(events, "\"room_id\":2,\"cash\":150,\"energy\":0}")) << events;
    EXPECT_TRUE(Has(r.output, "Player entered room 2")) << r.output;
}

TEST(RoomsRun, CleanADirtyRoomByTaps) {
    TempDir tmp;
    // The folder has to exist before the room file is written into it. That stream is a temporary
    // which closes at the end of its statement, so the game finds a complete file when it starts.
    const std::string data = FreshData(tmp);
    // Room 1 left dirty by a guest, with a bed.
    std::ofstream(data + "/odaData_1.json")
        << R"({"odaID":1,"allEsyaID":[0],"allEsyaPosition":[{"x":-3.7,"y":0,"z":19.5}],)"
           R"("allEsyaRotation":[{"x":0,"y":0,"z":0,"w":1}],"allEsyaOrderID":[-1],"allCopMiktari":1,)"
           R"("perdeAcildiMi":false,"yatakTemizlendiMi":false,"odaKilitli":false,"odaBos":false,"odaDolu":false,)"
           R"("odaKirli":true,"kalanGun":0,"odaDegeri":0,"satinAlmaDegeri":100,"satinAlmaYildizDegeri":1})";
    // Each look brings its target to the middle of the view, so a tap at 50% 50% lands on it. The
    // panel must still be shown after the rubbish and the curtain, and hide only after the third
    // job, the bed, which is item_000 because it is the first entry in the item list.
    auto r = Play(tmp, data,
                  "wait 0.3\n"
                  "goto Oda_1/Door\n"
                  "wait 0.2\n"
                  "key w 0.6\n"
                  "wait 0.5\n"
                  "expect CopTorbasiPNL/pnl shown\n"
                  "look Rubbish\n"
                  "wait 0.1\n"
                  "tap 50% 50%\n"
                  "wait 0.6\n"
                  "look Oda_1/Curtain_L\n"
                  "wait 0.1\n"
                  "tap 50% 50%\n"
                  "wait 0.6\n"
                  "expect CopTorbasiPNL/pnl shown\n"
                  "look item_000\n"
                  "wait 0.1\n"
                  "tap 50% 50%\n"
                  "wait 0.6\n"
                  "expect CopTorbasiPNL/pnl hidden\n"
                  "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string room = ReadAll(data + "/odaData_1.json");
    // The rubbish count went from 1 to 0 and both flags from false to true. The search text spans
    // neighbouring fields, so it also depends on the order in which the save writes them.
    EXPECT_TRUE(Has(room, "\"allCopMiktari\":0,\"perdeAcildiMi\":true,\"yatakTemizlendiMi\":true")) << room;
    EXPECT_TRUE(Has(room, "\"odaBos\":true,\"odaDolu\":false,\"odaKirli\":false")) << room;
}

}  // namespace
