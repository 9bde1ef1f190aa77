/*
 * Runs the built hotel program as a child process and judges it from outside, by its exit code,
 * its printed text and the files it leaves behind. Tests that need a data folder make their own
 * TempDir and pass a path in it through --data-dir, so no run sees another's saves. Nothing is
 * shared between tests but the path of the program, so they can run in any order.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "support/RunProcess.h"

using testsupport::RunProcess;
using testsupport::TempDir;

namespace {
const std::string kHotel = HOTEL_BINARY;
}

TEST(CommandLine, HelpDocumentsEveryOption) {
    auto r = RunProcess(kHotel, {"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // An option added to the program has to be added here too before its help text is checked.
    for (const char* opt : {"--headless", "--data-dir", "--seed", "--quit-after", "--time-scale", "--remote-config",
                            "--script", "--width", "--height", "--screenshot", "--check-scene", "--camera-at"})
        EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
}

TEST(CommandLine, BadOptionsExitWithTwoAndTheHelp) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // One case for each way to go wrong: an unknown name, a value that is not a number, a number
    // out of range and a missing value. Only the start of each message is compared, so the rest
    // may be reworded.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--seed", "abc"}, "--seed needs"},
        {{"--time-scale", "0"}, "--time-scale needs"},
        {{"--quit-after"}, "--quit-after needs"},
    };
    for (const auto& c : cases) {
        auto r = RunProcess(kHotel, c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("Usage: hotel"), std::string::npos) << c.args[0];
    }
}

TEST(CommandLine, UnwritableDataDirIsOneClearLineAndWritesNothing) {
    // A folder below a plain file cannot be created by anyone, root included.
    TempDir tmp;
    std::string blocker = tmp.File("plainfile");
    { FILE* f = fopen(blocker.c_str(), "w"); fputs("x", f); fclose(f); }
    std::string dir = blocker + "/data";
    auto r = RunProcess(kHotel, {"--headless", "--quit-after", "0", "--data-dir", dir});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find(dir), std::string::npos) << r.output;
    // Exactly one newline means the error stands alone, without the usage text or log lines around
    // it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    // exists() gives false rather than throwing when a parent in the path is a plain file.
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(CommandLine, HeadlessRunExitsZero) {
    TempDir tmp;
    auto r = RunProcess(kHotel, {"--headless", "--quit-after", "2", "--seed", "7", "--data-dir", tmp.path()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(CommandLine, HeadlessRunsWithTheSameSeedWriteTheSameSaves) {
    TempDir a, b;
    // Pointers, because a braced list of TempDir values would copy them.
    for (const TempDir* d : {&a, &b}) {
        // The two runs differ only in their folder, so any difference in the saves is something
        // the seed does not control.
        auto r = RunProcess(kHotel, {"--headless", "--scene", "1", "--quit-after", "5", "--seed", "42", "--data-dir",
                                     d->path()});
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    int compared = 0;
    for (auto& e : std::filesystem::directory_iterator(a.path())) {
        if (e.path().extension() != ".json") continue;
        std::string name = e.path().filename().string();
        EXPECT_EQ(testsupport::ReadAll(e.path().string()), testsupport::ReadAll(b.File(name))) << name;
        ++compared;
    }
    // Without this count the loop would also pass on a folder with no saves in it, having compared
    // nothing.
    EXPECT_EQ(compared, 15);  // 14 rooms and the player
}

TEST(CommandLine, CheckSceneFindsEverythingTheGameLooksUp) {
    auto r = RunProcess(kHotel, {"--check-scene"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}
