// A new player's whole tutorial played headless through the game from a fresh data folder: the name,
// the joystick hint, the order, the truck, room 1, its furniture, the first guest and the cleaning.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// Plays the script with the delivery box at spot `box`.
testsupport::ProcessResult Play(const TempDir& tmp, const std::string& data, int box) {
    std::string s = ReadAll(HOTEL_SOURCE_DIR "/tests/e2e/tutorial/full_tutorial.script");
    s = std::regex_replace(s, std::regex("@BOX"), "EsyaKutusu_" + std::to_string(box));
    s = std::regex_replace(s, std::regex("@SPOT"), "BoxSpot_" + std::to_string(box == 2 ? 0 : 2));
    std::filesystem::remove_all(data);
    return testsupport::PlayHeadless(HOTEL_BINARY, tmp, data, s, 200);
}

TEST(TutorialRun, ANewPlayerPlaysTheWholeTutorialToTheTaskList) {
    TempDir tmp;
    const std::string data = tmp.File("data");
    // The truck picks its box's spot at random: a run with the seed tells which, and the same seed
    // replays the same run.
    auto r = Play(tmp, data, 0);
    std::smatch m;
    if (r.exitCode != 0 && std::regex_search(r.output, m, std::regex("Delivery box EsyaKutusu_([0-9]) is waiting")))
        r = Play(tmp, data, std::stoi(m[1]));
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
