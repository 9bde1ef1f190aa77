// The game is killed with SIGKILL at random moments of a storm of saves, again and again in one data
// folder. After every kill each file must be whole and consistent, and the run after the last kill must
// clean up and save. HOTEL_CRASH_KILLS sets the number of kills (100 by default) for longer runs by hand.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/storage/Prefs.h"
#include "game/state/SaveFormat.h"
#include "support/RunProcess.h"

extern char** environ;

namespace fs = std::filesystem;
using testsupport::TempDir;

namespace {

const std::string kHotel = HOTEL_BINARY;
constexpr int kRooms = 14;

pid_t Spawn(const std::vector<std::string>& args) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(kHotel.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, kHotel.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// Waits until hotel.log has grown by a line naming `marker` past `offset` (the log rotates at 1 MiB,
// so a shorter file starts over), or the process has ended, or a few seconds have gone.
bool WaitForLogLine(const fs::path& log, std::uintmax_t& offset, const std::string& marker, pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        std::error_code ec;
        const auto size = fs::file_size(log, ec);
        if (!ec && size < offset) offset = 0;
        if (!ec && size > offset) {
            std::ifstream in(log, std::ios::binary);
            in.seekg(static_cast<std::streamoff>(offset));
            std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (const size_t at = chunk.find(marker); at != std::string::npos) {
                offset += at + marker.size();
                return true;
            }
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

int CountTemporaries(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        n += name.find(".tmp-") != std::string::npos || name.rfind(".write-probe-", 0) == 0;
    }
    return n;
}

// Every file whole and consistent; returns the storm's preference counter.
int CheckEveryFile(const fs::path& dir) {
    for (int i = 0; i < kRooms; ++i) {
        const fs::path p = dir / ("odaData_" + std::to_string(i) + ".json");
        std::string error;
        auto oda = DecodeOda(testsupport::ReadAll(p.string()), &error);
        EXPECT_TRUE(oda.has_value()) << p << ": " << error;
        if (!oda) continue;
        EXPECT_EQ(oda->odaID, i);
        EXPECT_TRUE(RepairOda(*oda).empty()) << p << " contradicts itself";
    }
    const fs::path player = dir / "oyuncuVeri.json";
    std::string error;
    auto p = DecodePlayer(testsupport::ReadAll(player.string()), &error);
    EXPECT_TRUE(p.has_value()) << error;
    if (p) EXPECT_TRUE(RepairPlayer(*p).empty());

    // The store as the next start opens it: healthy, not moved aside, its committed writes all there.
    eng::PrefsStore prefs;
    EXPECT_TRUE(prefs.Open(dir)) << prefs.LastError();
    EXPECT_TRUE(prefs.MovedAsidePath().empty());
    EXPECT_EQ(prefs.GetString("energiAtandi"), "true");
    return prefs.GetInt("devSaveStorm", -1);
}

}  // namespace

TEST(CrashSafety, SigkillDuringASaveStormLeavesEveryFileWholeAndTheNextStartSaves) {
    int kills = 100;
    if (const char* env = std::getenv("HOTEL_CRASH_KILLS")) kills = std::max(1, std::atoi(env));
    TempDir dir;
    const fs::path data = dir.path();
    const fs::path log = data / "hotel.log";
    std::mt19937 rng(20261225u);
    std::uniform_int_distribution<int> delayUs(0, 40'000);

    // A first start writes every file; from then on each must always be there, whole.
    ASSERT_EQ(testsupport::RunProcess(kHotel, {"--headless", "--scene", "1", "--quit-after", "0", "--data-dir",
                                               data.string()})
                  .exitCode,
              0);
    int killedMidSave = 0, lastCounter = -1, done = 0;
    std::uintmax_t offset = 0;
    for (int k = 0; k < kills; ++k, ++done) {
        SCOPED_TRACE("kill " + std::to_string(k + 1));
        const pid_t pid = Spawn({"--headless", "--scene", "1", "--quit-after", "100000", "--log-level", "off",
                                 "--seed", std::to_string(k), "--data-dir", data.string(), "--set",
                                 "dev-save-storm=4"});
        ASSERT_GT(pid, 0);
        const bool storming = WaitForLogLine(log, offset, "save storm:", pid);
        if (storming) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(storming) << "the game never reached the storm";
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
        killedMidSave += CountTemporaries(data) > 0;
        const int counter = CheckEveryFile(data);
        EXPECT_GE(counter, lastCounter) << "a committed preference was lost";
        lastCounter = counter;
        if (HasFatalFailure() || testing::Test::HasFailure()) break;
    }
    std::printf("%d kills, %d of them left a temporary file behind (caught mid-save)\n", done, killedMidSave);
    ASSERT_EQ(done, kills);
    EXPECT_GT(killedMidSave, 0) << "no kill struck during a save; the test proves nothing";

    // The next start, without the storm: removes what the kills left, saves, and exits cleanly.
    const std::string before = testsupport::ReadAll((data / "oyuncuVeri.json").string());
    auto r = testsupport::RunProcess(kHotel, {"--headless", "--scene", "1", "--quit-after", "1", "--data-dir",
                                              data.string(), "--set", "hud-demo-coins=5"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(CountTemporaries(data), 0);
    const auto was = DecodePlayer(before), now = DecodePlayer(testsupport::ReadAll((data / "oyuncuVeri.json").string()));
    ASSERT_TRUE(was && now);
    EXPECT_EQ(now->coin, was->coin + 5) << "the next start saves";
    EXPECT_NE(r.output.find("PLAYER JSON verisi kaydedildi"), std::string::npos);
    CheckEveryFile(data);
}
