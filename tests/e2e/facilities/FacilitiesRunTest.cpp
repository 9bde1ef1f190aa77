// Buying the pool at its sign, played headless through the game as a player would.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/storage/Prefs.h"
#include "support/HeadlessPlay.h"
#include "support/RunProcess.h"

using testsupport::Has;
using testsupport::ReadAll;

namespace {

TEST(FacilitiesRun, WalkToThePoolAndBuyItAtItsSign) {
    testsupport::TempDir tmp;
    const std::string data = testsupport::DataPastTutorial(tmp);
    // A first run makes the saves; then the player has exactly the pool's price, and the task list has
    // reached the pool.
    auto first = testsupport::PlayHeadless(HOTEL_BINARY, tmp, data, "quit\n", 5);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    std::string player = ReadAll(data + "/oyuncuVeri.json");
    const size_t at = player.find("\"coin\":250,");
    ASSERT_NE(at, std::string::npos) << player;
    player.replace(at, 11, "\"coin\":450,");
    std::ofstream(data + "/oyuncuVeri.json", std::ios::trunc) << player;
    {
        eng::PrefsStore prefs;
        ASSERT_TRUE(prefs.Open(data));
        prefs.SetInt("currentTaskNo", 1);
        for (const char* k : {"oda2esya", "oda3ac", "oda4ac", "oda5ac"}) prefs.SetString(k, "true");
        prefs.Close();
    }

    auto r = testsupport::PlayHeadless(HOTEL_BINARY, tmp, data,
                                       "wait 0.3\n"
                                       "goto Outside/Taxi/DropOff\n"   // out of the front door, by the road
                                       "goto Pool/BuySign/Board\n"     // in front of the pool's sign
                                       "key s 0.3\n"                   // a step back to read it
                                       "wait 0.2\n"
                                       "expect Pool/BuySign/Title text SWIMMING POOL\n"
                                       "expect Pool/BuySign/buyFiyat_txt text 450\n"
                                       "expect Pool/LockedSign/Hint hidden\n"
                                       "expect Arcade/LockedSign/Hint shown\n"
                                       "press Pool/BuySign/BuyBTN\n"
                                       "wait 1.2\n"                   // the gates swing open
                                       "expect Pool/BuySign/BuyBTN hidden\n"
                                       "wait 1\n"                     // the coin counter runs down
                                       "expect coin_txt text 0\n"
                                       "quit\n",
                                       30);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(ReadAll(data + "/oyuncuVeri.json"), "\"coin\":0,"));
    const std::string events = ReadAll(data + "/analytics.jsonl");
    EXPECT_TRUE(Has(events, "\"day_id\":1,\"task_step_id\":5}")) << events;
    eng::PrefsStore prefs;
    ASSERT_TRUE(prefs.Open(data));
    EXPECT_EQ(prefs.GetString("pool"), "true");
    EXPECT_FALSE(prefs.HasKey("arcade"));
}

}  // namespace
