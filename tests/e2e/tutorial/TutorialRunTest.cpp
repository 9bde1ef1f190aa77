// A new player's whole tutorial played headless through the game from a fresh data folder: the name,
// the joystick hint, the order, the truck, room 1, its furniture, the first guest and the cleaning.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "support/HeadlessPlay.h"
#include "support/RunProcess.h"

using testsupport::Has;
using testsupport::ReadAll;
using testsupport::RunProcess;
using testsupport::TempDir;

namespace {

TEST(TutorialRun, ANewPlayerPlaysTheWholeTutorialToTheTaskList) {
    TempDir tmp;
    const std::string data = tmp.File("data");
    const auto r = RunProcess(HOTEL_BINARY, {"--headless", "--scene", "1", "--seed", "1", "--quit-after", "200",
                                             "--data-dir", data, "--script",
                                             HOTEL_SOURCE_DIR "/tests/e2e/tutorial/full_tutorial.script"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "Tutorial finished")) << r.output;

    eng::PrefsStore prefs;
    ASSERT_TRUE(prefs.Open(data));
    EXPECT_EQ(prefs.GetInt("tutorialNo", 99), -1);
    EXPECT_EQ(prefs.GetInt("currentTaskNo", 99), 0);
    EXPECT_EQ(prefs.GetString("otelAdi"), "Sunset Inn");
    prefs.Close();

    // Room 1 bought (100), the bed bought with coins (100), the toilet with energy (10), one night paid (11).
    const std::string player = ReadAll(data + "/oyuncuVeri.json");
    EXPECT_TRUE(Has(player, "\"coin\":61,\"energi\":40,")) << player;
    const std::string room = ReadAll(data + "/odaData_0.json");
    EXPECT_TRUE(Has(room, "\"allEsyaID\":[0,41],")) << room;
    EXPECT_TRUE(Has(room, "\"odaKilitli\":false,\"odaBos\":true,\"odaDolu\":false,\"odaKirli\":false")) << room;

    // Every step was reported, in order (a step shown again is reported again): step 1 when the name
    // panel opened and again at step 0.
    const std::string events = ReadAll(data + "/analytics.jsonl");
    std::vector<int> ids;
    const std::regex re("\"event\":\"tutorial_complete\",\"params\":\\{[^}]*\"tutorial_step_id\":([0-9]+)");
    for (auto it = std::sregex_iterator(events.begin(), events.end(), re); it != std::sregex_iterator(); ++it)
        ids.push_back(std::stoi((*it)[1]));
    ASSERT_GE(ids.size(), 2u) << events;
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 1);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << events;
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})) << events;
}

}  // namespace
