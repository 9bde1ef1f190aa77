/*
 * Checks whole-file reads, atomic replacement and moving files aside, using real files in a
 * TempDir. Contents are compared byte for byte, and folder listings show whether a temporary file
 * was left behind. To imitate an interrupted save, a fault hook makes one chosen write step fail;
 * the hook is global, so a guard object removes it before the next normal write.
 */
#include "engine/storage/FileStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"

using namespace eng;
using hoteltest::TempDir;

namespace {

void WritePlain(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Clears the hook even when a failed ASSERT leaves the test early, so that later tests do not
// inherit the faults.
struct FaultHookGuard {
    explicit FaultHookGuard(Storage::WriteFaultHook hook) {
        Storage::SetWriteFaultHookForTest(std::move(hook));
    }
    ~FaultHookGuard() { Storage::SetWriteFaultHookForTest({}); }
};

}  // namespace

TEST(FileStore, WriteReplacesWholeFileAndLeavesNoTemporaryFiles) {
    TempDir dir;
    const auto file = dir / "oyuncuVeri.json";
    EXPECT_FALSE(Storage::ReadFile(file).has_value());
    EXPECT_FALSE(Storage::Exists(file));

    ASSERT_TRUE(Storage::WriteFileAtomic(file, std::string(5000, 'a')));
    // A shorter second write must not keep the tail of the first.
    const std::string binary("{\"x\":1}\0\xff\n", 10);
    // The explicit length of 10 (7 characters of JSON, then NUL, 0xff and newline) keeps the
    // string from ending at the NUL.
    ASSERT_TRUE(Storage::WriteFileAtomic(file, binary));
    EXPECT_EQ(Storage::ReadFile(file), binary);
    ASSERT_TRUE(Storage::WriteFileAtomic(file, ""));
    // An empty file reads as an empty string, whereas a missing one gives no value at all.
    EXPECT_EQ(Storage::ReadFile(file), "");
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"oyuncuVeri.json"});
}

TEST(FileStore, WriteIntoMissingFolderFailsWithReasonAndCreatesNothing) {
    TempDir dir;
    auto r = Storage::WriteFileAtomic(dir / "missing" / "odaData_0.json", "{}");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("No such file or directory"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("odaData_0.json"), std::string::npos) << r.error;
    EXPECT_TRUE(dir.Entries().empty());
}

// Whatever step fails (the rename being the last chance for a crash to strike), the old file stays whole,
// no temporary file is left, and the next write goes through.
TEST(FileStore, InterruptedWriteLeavesOldFileIntact) {
    for (Storage::WriteStep step : {Storage::WriteStep::CreateTemp, Storage::WriteStep::Write,
                                    Storage::WriteStep::Sync, Storage::WriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        TempDir dir;
        const auto file = dir / "odaData_3.json";
        const auto fresh = dir / "new.json";
        WritePlain(file, "old contents");

        {
            int calls = 0;
            // Returning true makes that step fail. The lambda refers to calls, which is declared
            // first and therefore outlives the guard.
            FaultHookGuard guard([&](Storage::WriteStep s, const std::filesystem::path&) {
                ++calls;
                return s == step;
            });
            auto r = Storage::WriteFileAtomic(file, "new contents that never land");
            EXPECT_FALSE(r);
            EXPECT_FALSE(r.error.empty());
            EXPECT_FALSE(Storage::WriteFileAtomic(fresh, "x"));
            // Shows that the hook was really consulted, so the failures above are not from another
            // cause.
            EXPECT_GT(calls, 0);
        }
        EXPECT_EQ(Storage::ReadFile(file), "old contents");
        // Also proves that the failed write to new.json created nothing under its final name.
        EXPECT_EQ(dir.Entries(), std::set<std::string>{"odaData_3.json"});

        EXPECT_TRUE(Storage::WriteFileAtomic(file, "second try"));
        EXPECT_EQ(Storage::ReadFile(file), "second try");
    }
}

TEST(FileStore, MoveAsideKeepsFileAndNeverOverwrites) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite3";
    EXPECT_FALSE(Storage::MoveAside(file).has_value());

    WritePlain(file, "first");
    auto first = Storage::MoveAside(file, ".bad-x");
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->filename(), "prefs.sqlite3.bad-x");

    WritePlain(file, "second");
    // The name from the first move is taken, so "-2" is appended instead of replacing that file.
    auto second = Storage::MoveAside(file, ".bad-x");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->filename(), "prefs.sqlite3.bad-x-2");

    EXPECT_EQ(Storage::ReadFile(*first), "first");
    EXPECT_EQ(Storage::ReadFile(*second), "second");
    EXPECT_FALSE(Storage::Exists(file));

    WritePlain(file, "third");
    auto stamped = Storage::MoveAside(file);
    ASSERT_TRUE(stamped.has_value());
    // Without a suffix argument only the ".bad-" start of the ending is fixed; the rest is not
    // checked.
    EXPECT_EQ(stamped->filename().string().rfind("prefs.sqlite3.bad-", 0), 0u) << *stamped;
    EXPECT_EQ(Storage::ReadFile(*stamped), "third");
}
