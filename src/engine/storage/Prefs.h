#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// A persistent key-value store of int32, float and string values in one SQLite file:
//   CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL,
//                       kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL)
// WAL journal with synchronous=NORMAL: each Set/Delete is its own committed transaction and survives a
// crash of the game; a power cut may lose the last few commits but never damages the file.
//
// Type rule: a key holds one kind at a time; Set of another kind replaces it. Reading a key with a Get
// of another kind returns the default (an int is not read as a float, nor a float as a string).
//
// Not thread-safe; the game uses it from the main thread only. Statements are prepared once at open.
class PrefsStore {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";

    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens (or creates) dir/prefs.sqlite3. A file that is not a readable SQLite database is moved aside
    // together with its -wal/-shm files (kept, never deleted), a warning names both paths, and a fresh
    // store is created. Returns false (see LastError) only when no store could be opened at all.
    bool Open(const std::filesystem::path& dir);
    bool OpenFile(const std::filesystem::path& file);
    // A store that lives only as long as this object (tests, or a run without a data folder).
    bool OpenInMemory();
    void Close();

    bool IsOpen() const { return db_ != nullptr; }
    const std::string& LastError() const { return lastError_; }
    // Where a bad file found by the last Open was moved to; empty when there was none.
    const std::filesystem::path& MovedAsidePath() const { return movedAside_; }
    const std::filesystem::path& FilePath() const { return file_; }

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // Writes return false (and log an error) when SQLite refuses them; the game goes on.
    bool SetInt(std::string_view key, int32_t value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

private:
    friend class Prefs;  // keeps the reason of a failed open on its in-memory stand-in
    enum class OpenStatus { Ok, BadFile, Failed };
    static OpenStatus QuickCheck(sqlite3* db, std::string& error);
    OpenStatus CheckExisting(const std::string& target);
    OpenStatus TryOpen(const std::string& target);
    bool Prepare();
    void Finalize();
    // What the store holds under a key, read once and then kept: the game asks for the same few keys
    // every frame, and each query would take and drop the file's lock. This connection is the only
    // writer while the game runs, so the copy stays true.
    struct Cached {
        enum class Kind : uint8_t { Missing, Int, Float, String } kind = Kind::Missing;
        int32_t i = 0;
        float f = 0.0f;
        std::string s;
        static Cached Of(int32_t v) { Cached c; c.kind = Kind::Int; c.i = v; return c; }
        static Cached Of(float v) { Cached c; c.kind = Kind::Float; c.f = v; return c; }
        static Cached Of(std::string_view v) { Cached c; c.kind = Kind::String; c.s = std::string(v); return c; }
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
    };
    const Cached* Lookup(std::string_view key);
    void Remember(std::string_view key, Cached value, bool written);
    bool RunWrite(sqlite3_stmt* stmt, std::string_view key, const char* what);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    std::unordered_map<std::string, Cached, KeyHash, std::equal_to<>> cache_;
    sqlite3_stmt* upsertInt_ = nullptr;
    sqlite3_stmt* upsertFloat_ = nullptr;
    sqlite3_stmt* upsertString_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    std::string lastError_;
};

// The game's static access to the current store: Prefs::SetString("energiAtandi", "true").
// Until a store is opened or installed, an in-memory store stands in (nothing persists).
class Prefs {
public:
    static PrefsStore& Get();
    // Opens dir/prefs.sqlite3 as the process store and makes it current. When no store can be opened
    // it logs why, keeps an in-memory store current (whose LastError() still says why) and returns false.
    static bool Open(const std::filesystem::path& dir);
    // Makes `store` current (not owned); nullptr goes back to the process store.
    static void SetCurrent(PrefsStore* store);
    // Closes the process store; Get() falls back to a fresh in-memory store.
    static void Close();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) {
        return Get().GetInt(key, defaultValue);
    }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Get().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Get().GetString(key, defaultValue);
    }
    static bool SetInt(std::string_view key, int32_t value) { return Get().SetInt(key, value); }
    static bool SetFloat(std::string_view key, float value) { return Get().SetFloat(key, value); }
    static bool SetString(std::string_view key, std::string_view value) {
        return Get().SetString(key, value);
    }
    static bool HasKey(std::string_view key) { return Get().HasKey(key); }
    static bool DeleteKey(std::string_view key) { return Get().DeleteKey(key); }
    static bool DeleteAll() { return Get().DeleteAll(); }
};

}  // namespace eng
