// What a run killed in the middle of a save leaves behind must never stop a later run from saving.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "TempDir.h"
#include "engine/log/Log.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/FileStore.h"
#include "engine/storage/SaveQueue.h"

using namespace eng;
using hoteltest::TempDir;
namespace fs = std::filesystem;

namespace {

void Plant(const fs::path& p) {
    std::ofstream(p, std::ios::binary) << "left by a killed run";
}

// The names a killed run with our process id would have left (a container's game is often process 1
// on every start, so the next run has the same id).
void PlantSamePidTemporaries(const fs::path& dir, const std::string& file) {
    for (int n = 0; n < 64; ++n)
        Plant(dir / ("." + file + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(n)));
}

}  // namespace

TEST(Leftovers, DoNotBlockWritingOrTheStartUpProbe) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        std::function<bool(const fs::path&)> works;
    };
    const Case cases[] = {
        {"temporaries of the same process id",
         [](const fs::path& d) { PlantSamePidTemporaries(d, "odaData_0.json"); },
         [](const fs::path& d) {
             return Storage::WriteFileAtomic(d / "odaData_0.json", "{}").ok &&
                    Storage::ReadFile(d / "odaData_0.json") == "{}";
         }},
        {"a write probe of the same process id",
         [](const fs::path& d) { Plant(d / (".write-probe-" + std::to_string(getpid()))); },
         [](const fs::path& d) { return Storage::PrepareDataDir(d).empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.plant(dir.path());
        const auto before = dir.Entries();
        EXPECT_TRUE(c.works(dir.path()));
        // What the operation made for itself is gone again; the leftovers are for the start-up sweep.
        auto after = dir.Entries();
        after.erase("odaData_0.json");
        EXPECT_EQ(after, before);
    }
}

TEST(Leftovers, StartUpSweepRemovesOnlyOurOwnNames) {
    TempDir dir;
    const char* removed[] = {
        ".odaData_0.json.tmp-1-0",                   // older builds: process id and a counter
        ".oyuncuVeri.json.tmp-4711-00ab12cd34ef5678",  // process id and a random part
        ".write-probe-1",
        ".write-probe-1-0123456789abcdef",
    };
    const char* kept[] = {
        "odaData_0.json", "prefs.sqlite3", ".odaData_0.json.tmp-", ".odaData_0.json.tmp-1-",
        ".odaData_0.json.tmp-x-1", ".odaData_0.json.tmp-1-XYZ", "odaData_0.json.tmp-1-2", ".write-probe-",
        ".write-probe-a", "hotel.log",
    };
    for (const char* n : removed) Plant(dir / n);
    for (const char* n : kept) Plant(dir / n);
    fs::create_directory(dir / ".folder.tmp-1-2");  // a folder of such a name is not ours

    const auto gone = Storage::RemoveStaleTemporaries(dir.path());
    std::set<std::string> goneNames;
    for (const auto& p : gone) goneNames.insert(p.filename().string());
    EXPECT_EQ(goneNames, std::set<std::string>(std::begin(removed), std::end(removed)));
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert(".folder.tmp-1-2");
    EXPECT_EQ(dir.Entries(), expected);
}

TEST(Leftovers, SavedIsLoggedOnlyOnceTheFileIsOnDisk) {
    TempDir dir;
    const fs::path f = dir / "odaData_2.json";
    auto log = Log::CaptureForTest();
    const int failedBefore = Storage::FailedQueuedWrites();

    Storage::SetWriteFaultHookForTest([](Storage::WriteStep s, const fs::path&) {
        return s == Storage::WriteStep::Rename;
    });
    Storage::WriteFileAtomicQueued(f, "lost", "saved the first text");
    Storage::FlushQueuedWrites();
    Storage::SetWriteFaultHookForTest({});
    EXPECT_FALSE(log.Contains("saved the first text"));
    EXPECT_TRUE(log.Contains("Could not save " + f.string()));
    EXPECT_EQ(Storage::FailedQueuedWrites(), failedBefore + 1);
    EXPECT_FALSE(fs::exists(f));

    Storage::WriteFileAtomicQueued(f, "kept", "saved the second text");
    Storage::FlushQueuedWrites();
    EXPECT_TRUE(log.Contains("saved the second text"));
    EXPECT_EQ(Storage::ReadFile(f), "kept");
}
