/*
 * Checks the preference store against real SQLite files: typed values, persistence, refused writes
 * and recovery from files it cannot use. Most tests write through one PrefsStore and then look at
 * the result through a reopened store or a separate SQLite connection, so that values held in
 * memory cannot hide a missing write. The static Prefs functions go to a current store, which
 * tests can swap, and fall back to an in-memory one when opening fails or after Close. Since that
 * store is shared by the process, tests that open it also close it.
 */
#include "engine/storage/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "TempDir.h"
#include "engine/log/Log.h"
#include "engine/storage/FileStore.h"

using namespace eng;
using hoteltest::TempDir;
namespace fs = std::filesystem;

namespace {

// Gives each test its own empty folder, plus a way to look into the database without going through
// PrefsStore.
class PrefsTest : public ::testing::Test {
protected:
    TempDir dir;
    fs::path file() const { return dir / PrefsStore::kFileName; }

    // A second, independent connection: sees only what has been committed.
    std::string QueryRaw(const std::string& sql) {
        // Gives the first column of the first row as text, or an empty string when the query fails
        // or finds no row. The handle is closed even after a failed open, as SQLite requires.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
};

}  // namespace

TEST_F(PrefsTest, ValuesSurviveReopen) {
    // The quote would end an SQL literal if the text were pasted into a statement; the bytes after
    // it are multi-byte UTF-8.
    const std::string tricky = "Otel '; DROP TABLE prefs; -- \xc3\xa7\xc4\x9f\xef\xbf\xbd";
    {
        PrefsStore p;
        ASSERT_TRUE(p.Open(dir.path())) << p.LastError();
        for (auto [key, v] : {std::pair{"min", INT32_MIN}, {"max", INT32_MAX}, {"zero", 0}}) p.SetInt(key, v);
        // The smallest subnormal, the largest magnitude and a fraction without a short decimal
        // form would all show rounding on the way to the file and back.
        p.SetFloat("tiny", FLT_TRUE_MIN);
        p.SetFloat("big", -FLT_MAX);
        p.SetFloat("third", 1.0f / 3.0f);
        p.SetString("name", tricky);
        p.SetString("empty", "");
        p.SetString(tricky, "key text is bound too");
        // Lengths are given explicitly because key and value both contain a NUL; code that treated
        // them as C strings would cut them to "nul" and "a".
        p.SetString(std::string_view("nul\0in", 6), std::string_view("a\0b", 3));
        p.SetInt("overwritten", 1);
        p.SetInt("overwritten", 2);
    }
    PrefsStore p;
    ASSERT_TRUE(p.Open(dir.path()));
    // The default of 7 differs from every integer stored here, so a lost value cannot pass for a
    // stored one, not even the zero.
    EXPECT_EQ(p.GetInt("min", 7), INT32_MIN);
    EXPECT_EQ(p.GetInt("max", 7), INT32_MAX);
    EXPECT_EQ(p.GetInt("zero", 7), 0);
    EXPECT_EQ(p.GetFloat("tiny"), FLT_TRUE_MIN);
    EXPECT_EQ(p.GetFloat("big"), -FLT_MAX);
    EXPECT_EQ(p.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(p.GetString("name"), tricky);
    // A stored empty string counts as a value and must not be replaced by the default.
    EXPECT_EQ(p.GetString("empty", "default"), "");
    EXPECT_EQ(p.GetString(tricky), "key text is bound too");
    EXPECT_EQ(p.GetString(std::string_view("nul\0in", 6)), std::string("a\0b", 3));
    EXPECT_EQ(p.GetInt("overwritten"), 2);
    EXPECT_EQ(p.GetInt("never set", -5), -5);
    EXPECT_EQ(p.MovedAsidePath(), fs::path());
}

TEST_F(PrefsTest, FileHasTheAgreedSchemaAndEachWriteIsCommitted) {
    PrefsStore p;
    ASSERT_TRUE(p.Open(dir.path()));
    EXPECT_EQ(QueryRaw("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN "
              "('int','float','string')), value NOT NULL)");
    // WAL mode is recorded in the database file, so a separate connection reports it too.
    EXPECT_EQ(QueryRaw("PRAGMA journal_mode"), "wal");

    // The store stays open: another reader must already see each write.
    p.SetInt("energi", 12);
    EXPECT_EQ(QueryRaw("SELECT kind || ':' || value FROM prefs WHERE key = 'energi'"), "int:12");
    p.SetString("energi", "true");
    // The same key now holds another kind: the row is replaced, and kind and value change
    // together.
    EXPECT_EQ(QueryRaw("SELECT kind || ':' || value FROM prefs WHERE key = 'energi'"), "string:true");
    p.DeleteKey("energi");
    EXPECT_EQ(QueryRaw("SELECT count(*) FROM prefs"), "0");
}

TEST_F(PrefsTest, HasKeyDeleteKeyAndDeleteAll) {
    {
        PrefsStore p;
        ASSERT_TRUE(p.Open(dir.path()));
        p.SetString("energiAtandi", "true");
        p.SetInt("gun", 3);
        p.SetFloat("ses", 0.5f);
        EXPECT_TRUE(p.HasKey("energiAtandi"));
        EXPECT_FALSE(p.HasKey("energiatandi")) << "keys are case-sensitive";
        EXPECT_TRUE(p.DeleteKey("energiAtandi"));
        EXPECT_TRUE(p.DeleteKey("energiAtandi")) << "deleting a missing key is not an error";
        EXPECT_FALSE(p.HasKey("energiAtandi"));
        EXPECT_EQ(p.GetString("energiAtandi", "no"), "no");
    }
    // A new store starts with nothing in memory, so these answers come from the file.
    PrefsStore p;
    ASSERT_TRUE(p.Open(dir.path()));
    EXPECT_FALSE(p.HasKey("energiAtandi")) << "the delete was persisted";
    EXPECT_TRUE(p.HasKey("gun"));
    EXPECT_TRUE(p.DeleteAll());
    EXPECT_FALSE(p.HasKey("gun"));
    EXPECT_FALSE(p.HasKey("ses"));
}

// Reads are answered from memory after the first; a write the file refused must not be remembered as
// done. Another connection holding the write lock makes the write fail after the busy wait.
TEST_F(PrefsTest, AWriteTheFileRefusedIsNotRememberedAsDone) {
    PrefsStore p;
    ASSERT_TRUE(p.Open(dir.path()));
    ASSERT_TRUE(p.SetInt("gun", 1));
    // Memory now holds 1. If a refused write changed memory before the file, the final checks
    // would see 2 or a missing key.
    ASSERT_EQ(p.GetInt("gun"), 1);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(p.FilePath().string().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without changing anything, and holds it until the
    // rollback.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(p.SetInt("gun", 2));
    EXPECT_FALSE(p.DeleteKey("gun"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(p.GetInt("gun", -1), 1) << "the file still holds 1";
    EXPECT_TRUE(p.HasKey("gun"));
}

TEST_F(PrefsTest, ReadingWithAnotherKindGivesTheDefault) {
    PrefsStore p;
    ASSERT_TRUE(p.OpenInMemory());
    p.SetInt("i", 5);
    p.SetFloat("f", 2.5f);
    // Text that looks like a number: GetInt must still give its default, as kinds are not
    // converted.
    p.SetString("s", "7");
    EXPECT_EQ(p.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(p.GetString("i", "d"), "d");
    EXPECT_EQ(p.GetInt("f", -1), -1);
    EXPECT_EQ(p.GetString("f", "d"), "d");
    EXPECT_EQ(p.GetInt("s", -1), -1);
    EXPECT_EQ(p.GetFloat("s", -1.0f), -1.0f);
    EXPECT_TRUE(p.HasKey("s"));
    // A set of another kind replaces the old value and its kind.
    p.SetFloat("i", 1.5f);
    EXPECT_EQ(p.GetInt("i", -1), -1);
    EXPECT_EQ(p.GetFloat("i"), 1.5f);
}

// Whatever is wrong with the file, it is kept under a new name, the warning names both files, and the
// game gets a working empty store in the usual place.
TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndReplaced) {
    std::string healthy;
    {
        PrefsStore p;
        ASSERT_TRUE(p.Open(dir.path()));
        for (int i = 0; i < 400; ++i) p.SetString("k" + std::to_string(i), std::string(100, 'x'));
    }
    // Read only after the store above has closed, when SQLite has folded the WAL into the main
    // file; earlier, part of the rows could still be missing from it.
    healthy = *Storage::ReadFile(file());
    // Guarantees that the truncated case keeps more than 4096 bytes, so it differs clearly from
    // the one that keeps only the 100-byte header.
    ASSERT_GT(healthy.size(), 8192u);

    struct Case {
        const char* what;
        std::string bytes;
        bool withWal;
    };
    const Case cases[] = {
        {"garbage", std::string(3000, '\x5a'), false},
        {"truncated", healthy.substr(0, healthy.size() / 2), false},
        {"header only", healthy.substr(0, 100), false},
        {"garbage with journal files", "not a database at all", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        const fs::path f = d / PrefsStore::kFileName;
        std::ofstream(f, std::ios::binary) << c.bytes;
        if (c.withWal) {
            // SQLite finds its side files by appending to the full database name, so these would
            // be taken for the journal of whatever file is called prefs.sqlite3.
            std::ofstream(d / "prefs.sqlite3-wal", std::ios::binary) << "wal bytes";
            std::ofstream(d / "prefs.sqlite3-shm", std::ios::binary) << "shm bytes";
        }

        auto log = Log::CaptureForTest();
        PrefsStore p;
        ASSERT_TRUE(p.Open(d.path())) << p.LastError();
        const fs::path moved = p.MovedAsidePath();
        ASSERT_FALSE(moved.empty());
        // Staying in the same folder keeps the old file next to its replacement.
        EXPECT_EQ(moved.parent_path(), d.path());
        EXPECT_EQ(Storage::ReadFile(moved), c.bytes) << "kept byte for byte";
        // The capture is new for each case, so exactly one entry means one warning per recovery
        // and nothing else logged.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, spdlog::level::warn);
        EXPECT_TRUE(log.Contains(f.string()));
        EXPECT_TRUE(log.Contains(moved.string()));
        if (c.withWal) {
            // The journal goes along unchanged; -shm is only a shared-memory index SQLite rewrites.
            const std::string suffix = moved.string().substr(f.string().size());
            // The suffix is what the move added to the name, so a database ending in ".bad-..."
            // has its journal at "prefs.sqlite3-wal.bad-...".
            EXPECT_EQ(Storage::ReadFile(f.string() + "-wal" + suffix), "wal bytes");
            EXPECT_TRUE(Storage::Exists(f.string() + "-shm" + suffix));
        }

        EXPECT_FALSE(p.HasKey("k1"));
        EXPECT_TRUE(p.SetInt("fresh", 1));
        // Closing first makes the second store read the value back from disk and judge the
        // replacement file on its own.
        p.Close();
        PrefsStore again;
        ASSERT_TRUE(again.Open(d.path()));
        EXPECT_EQ(again.GetInt("fresh"), 1);
        EXPECT_TRUE(again.MovedAsidePath().empty()) << "the new file is healthy";
    }
}

TEST_F(PrefsTest, OpenInMissingFolderFailsWithoutTouchingAnything) {
    PrefsStore p;
    EXPECT_FALSE(p.Open(dir / "missing"));
    EXPECT_FALSE(p.IsOpen());
    EXPECT_FALSE(p.LastError().empty());
    EXPECT_TRUE(p.MovedAsidePath().empty());
    // The missing folder must not be created as a side effect of the attempt.
    EXPECT_TRUE(dir.Entries().empty());
    // A closed store answers with defaults and refuses writes instead of crashing.
    EXPECT_EQ(p.GetInt("x", 3), 3);
    EXPECT_FALSE(p.HasKey("x"));
    EXPECT_FALSE(p.SetInt("x", 1));
}

TEST_F(PrefsTest, StaticOpenFailureKeepsReasonAndAWorkingStandIn) {
    EXPECT_FALSE(Prefs::Open(dir / "missing"));
    // The current store still carries the reason for the failed open, although it already accepts
    // values.
    EXPECT_NE(Prefs::Get().LastError().find("No such file or directory"), std::string::npos)
        << Prefs::Get().LastError();
    EXPECT_TRUE(Prefs::SetInt("x", 1));
    EXPECT_EQ(Prefs::GetInt("x"), 1);
    Prefs::Close();
    // The value set above lived in memory only; nothing reached the disk.
    EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(PrefsTest, StaticAccessUsesTheCurrentStore) {
    ASSERT_TRUE(Prefs::Open(dir.path()));
    Prefs::SetString("energiAtandi", "true");
    EXPECT_TRUE(Prefs::HasKey("energiAtandi"));

    PrefsStore other;
    ASSERT_TRUE(other.OpenInMemory());
    // The current store is held by pointer, so other has to stay alive until SetCurrent(nullptr)
    // switches back to the opened one.
    Prefs::SetCurrent(&other);
    EXPECT_FALSE(Prefs::HasKey("energiAtandi"));
    Prefs::SetInt("only-in-other", 1);
    Prefs::SetCurrent(nullptr);
    EXPECT_TRUE(Prefs::HasKey("energiAtandi"));
    EXPECT_FALSE(Prefs::HasKey("only-in-other"));

    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("energiAtandi")) << "after close an empty in-memory store stands in";
    PrefsStore reopened;
    // Close dropped the store from the static functions but not the data, which is still in the
    // file.
    ASSERT_TRUE(reopened.Open(dir.path()));
    EXPECT_EQ(reopened.GetString("energiAtandi"), "true");
    Prefs::Close();
}

// A store that cannot serve is left exactly as it was found: moved aside untouched when its contents are
// unusable, not touched at all when it cannot be opened; either way the run goes on and says so once.
TEST_F(PrefsTest, StoresThatCannotServeAreLeftAsFound) {
    // ASSERT needs a function returning void, and a failure here leaves only this lambda, not the
    // test. The database gets SQLite's default rollback journal, which the header check below
    // relies on.
    auto makeDatabase = [](const fs::path& f, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        // Doubles as the expected result of Prefs::Open: a store that could be moved aside is
        // replaced by a working file, the others are not.
        bool movedAside;  // false: the store is not opened at all
        bool rootCanWrite = false;
    };
    const Case cases[] = {
        {"another table layout",
         [&](const fs::path& f) {
             makeDatabase(f, "CREATE TABLE prefs (k TEXT, v TEXT); INSERT INTO prefs VALUES ('a', 'b')");
         },
         true},
        {"a folder of that name", [](const fs::path& f) { fs::create_directory(f); }, false},
        {"a read-only file",
         [&](const fs::path& f) {
             makeDatabase(f, "CREATE TABLE t (x)");
             fs::permissions(f, fs::perms::owner_read);
             // Renaming or creating files needs write permission on the folder, so the store can
             // neither move this database aside nor put a new one beside it.
             fs::permissions(f.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         false, /*rootCanWrite=*/true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootCanWrite && geteuid() == 0) continue;  // permissions do not stop root
        TempDir d;
        const fs::path f = d / PrefsStore::kFileName;
        c.make(f);
        // Stays empty for the folder case, which has no bytes to compare later.
        const auto bytes = fs::is_regular_file(f) ? Storage::ReadFile(f) : std::nullopt;

        auto log = Log::CaptureForTest();
        const bool opened = Prefs::Open(d.path());
        EXPECT_EQ(opened, c.movedAside);
        EXPECT_TRUE(Prefs::SetInt("x", 7)) << "the run keeps preferences somewhere";
        EXPECT_EQ(Prefs::GetInt("x"), 7);
        const fs::path moved = Prefs::Get().MovedAsidePath();
        Prefs::Close();
        // Gives the owner write access again, without which the entries of the folder could not be
        // deleted.
        fs::permissions(d.path(), fs::perms::owner_all, fs::perm_options::add);

        if (c.movedAside) {
            ASSERT_FALSE(moved.empty());
            EXPECT_TRUE(Storage::ReadFile(moved) == bytes) << "moved aside byte for byte";
            // Bytes 18 and 19 of the header are 1 for a rollback journal and 2 for WAL.
            ASSERT_TRUE(bytes && bytes->size() > 19);
            // Switching to WAL before checking the table layout would have changed this byte to 2,
            // and the file would no longer be as it was found.
            EXPECT_EQ((*Storage::ReadFile(moved))[18], 1);
            EXPECT_FALSE(fs::exists(moved.string() + "-wal"));
            EXPECT_FALSE(fs::exists(f.string() + "-wal.bad"));
        } else {
            EXPECT_TRUE(moved.empty());
            if (bytes) EXPECT_TRUE(Storage::ReadFile(f) == bytes) << "left as it was";
            EXPECT_TRUE(fs::exists(f));
            int saying = 0;
            // Each line adds 0 or 1, so this counts the log lines that contain the phrase.
            for (const auto& line : log.Lines()) saying += line.find("in memory only") != std::string::npos;
            EXPECT_EQ(saying, 1) << "said once";
            EXPECT_TRUE(log.Contains(f.string()));
        }
    }
}
