/*
 * Checks queued file writes against the real file system. Each test queues texts and then flushes,
 * because the directory and the failure count can only be judged once nothing is pending. The last
 * test makes the rename step fail through a fault hook.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/storage/FileStore.h"
#include "engine/storage/SaveQueue.h"

namespace fs = std::filesystem;
using namespace eng::Storage;

namespace {
// The process id keeps parallel test runs apart, and the removal clears what a crashed run with
// the same id may have left behind.
fs::path FreshDir(const char* name) {
    fs::path d = fs::temp_directory_path() / (std::string("hotel-savequeue-") + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}
}  // namespace

TEST(SaveQueue, NewestTextWinsAndReadsSeeIt) {
    fs::path d = FreshDir("newest");
    fs::path f = d / "player.json";
    for (int i = 0; i <= 200; ++i) WriteFileAtomicQueued(f, "{\"coin\":" + std::to_string(i) + "}");
    // A read waits for the pending write of the same file instead of returning an older text.
    EXPECT_EQ(ReadFile(f).value_or(""), "{\"coin\":200}");
    FlushQueuedWrites();
    for (auto& e : fs::directory_iterator(d)) EXPECT_EQ(e.path().filename(), "player.json");  // no temp left
    fs::remove_all(d);
}

TEST(SaveQueue, ManyFilesAllArriveComplete) {
    fs::path d = FreshDir("many");
    // Round 4 is the last, so 'a' + 4 gives the expected 'e'. Lengths run from 100 to 113, so a
    // text landing in the wrong room's file would show.
    for (int round = 0; round < 5; ++round)
        for (int room = 0; room < 14; ++room)
            WriteFileAtomicQueued(d / ("room" + std::to_string(room) + ".json"),
                                  std::string(100 + room, 'a' + round));
    FlushQueuedWrites();
    for (int room = 0; room < 14; ++room)
        EXPECT_EQ(ReadFile(d / ("room" + std::to_string(room) + ".json")).value_or(""), std::string(100 + room, 'e'));
    fs::remove_all(d);
}

TEST(SaveQueue, FailedWriteIsCountedAndLeavesTheOldFile) {
    fs::path d = FreshDir("fail");
    fs::path f = d / "room.json";
    ASSERT_TRUE(WriteFileAtomic(f, "old").ok);
    int before = FailedQueuedWrites();
    SetWriteFaultHookForTest([](WriteStep s, const fs::path&) { return s == WriteStep::Rename; });
    WriteFileAtomicQueued(f, "new");
    FlushQueuedWrites();
    // Cleared only after the flush, since a write still pending would otherwise go through without
    // the fault.
    SetWriteFaultHookForTest({});
    EXPECT_EQ(FailedQueuedWrites(), before + 1);
    EXPECT_EQ(ReadFile(f).value_or(""), "old");
    fs::remove_all(d);
}
