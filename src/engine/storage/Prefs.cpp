#include "engine/storage/Prefs.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>

#include "engine/storage/FileStore.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN "
    "('int','float','string')), value NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";

constexpr const char* kHas = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* kRead = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

// Why a database's prefs table cannot serve the store's statements; empty when it can (or when there is
// no such table yet). Preparing reads only the schema, so this works on a read-only connection.
std::string LayoutProblem(sqlite3* db) {
    for (const char* sql : {kRead, kUpsert, kHas, kDelete, kDeleteAll}) {
        sqlite3_stmt* stmt = nullptr;
        const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc == SQLITE_OK) continue;
        std::string why = sqlite3_errmsg(db);
        // No table at all is a database the store may add its table to.
        if (why == "no such table: prefs") return {};
        return "unexpected layout: " + why;
    }
    return {};
}

bool IsBadFileCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Binds a key without copying; the statement is reset before the view can go away.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Resets a cached statement when the scope ends, whichever way it ends. Bindings stay: the kind of each
// upsert is bound once, and every call rebinds the rest before stepping.
struct StmtReset {
    sqlite3_stmt* stmt;
    ~StmtReset() { sqlite3_reset(stmt); }
};

}  // namespace

// quick_check reads every page, so truncation and garbage show up here rather than on a later read.
PrefsStore::OpenStatus PrefsStore::QuickCheck(sqlite3* db, std::string& error) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    bool healthy = rc == SQLITE_ROW &&
                   std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (healthy) return OpenStatus::Ok;
    error = rc == SQLITE_ROW ? "integrity check failed" : sqlite3_errmsg(db);
    return rc == SQLITE_ROW || IsBadFileCode(rc) ? OpenStatus::BadFile : OpenStatus::Failed;
}

// Looks at an existing file through a read-only connection: a read-write one may checkpoint into the
// file or delete its -wal when it closes, and a bad file must be moved aside exactly as it was found.
PrefsStore::OpenStatus PrefsStore::CheckExisting(const std::string& target) {
    std::error_code ec;
    if (fs::file_size(target, ec) == 0 || ec) return OpenStatus::Ok;  // missing or empty: a new store
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(target.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    OpenStatus status = OpenStatus::Ok;
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        status = QuickCheck(db, lastError_);
        // A table of another shape is found here too, before a read-write open turns on WAL in it.
        if (status == OpenStatus::Ok) {
            if (std::string why = LayoutProblem(db); !why.empty()) {
                lastError_ = std::move(why);
                status = OpenStatus::BadFile;
            }
        }
    }
    sqlite3_close_v2(db);
    // Only a verdict on the contents counts here; other trouble shows again in the real open.
    return status == OpenStatus::BadFile ? OpenStatus::BadFile : OpenStatus::Ok;
}

PrefsStore::~PrefsStore() {
    Close();
}

void PrefsStore::Finalize() {
    for (sqlite3_stmt** s :
         {&read_, &upsertInt_, &upsertFloat_, &upsertString_, &has_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

void PrefsStore::Close() {
    cache_.clear();
    Finalize();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool PrefsStore::Open(const fs::path& dir) {
    return OpenFile(dir / kFileName);
}

bool PrefsStore::OpenInMemory() {
    Close();
    movedAside_.clear();
    file_.clear();
    return TryOpen(":memory:") == OpenStatus::Ok;
}

bool PrefsStore::OpenFile(const fs::path& file) {
    Close();
    movedAside_.clear();
    file_ = file;
    OpenStatus status = CheckExisting(file.string());
    if (status == OpenStatus::Ok) status = TryOpen(file.string());
    if (status != OpenStatus::BadFile) return status == OpenStatus::Ok;

    // Keep the unreadable file (someone may want it back) and start over with an empty store.
    const std::string why = lastError_;
    Close();
    auto moved = Storage::MoveAside(file);
    if (!moved) {
        lastError_ = "the file is unreadable (" + why + ") and cannot be moved aside";
        return false;
    }
    // The journal files travel with it under the same suffix; a fresh store must not replay them.
    const std::string suffix = moved->string().substr(file.string().size());
    for (const char* journal : {"-wal", "-shm"}) {
        fs::path j = file.string() + journal;
        if (Storage::Exists(j) && !Storage::MoveAside(j, suffix))
            spdlog::warn("Preferences journal {} could not be moved aside", j.string());
    }
    movedAside_ = *moved;
    spdlog::warn(
        "Preferences file {} is not a readable database ({}); moved it to {} and started a fresh one",
        file.string(), why, moved->string());
    return TryOpen(file.string()) == OpenStatus::Ok;
}

PrefsStore::OpenStatus PrefsStore::TryOpen(const std::string& target) {
    int rc = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        lastError_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        if (int err = db_ ? sqlite3_system_errno(db_) : 0)
            lastError_ += std::string(" (") + std::strerror(err) + ")";
        Close();
        return IsBadFileCode(code) ? OpenStatus::BadFile : OpenStatus::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // SQLite quietly opens a file it may not write read-only; every later write would then fail.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        lastError_ = "the file cannot be written";
        Close();
        return OpenStatus::Failed;
    }

    // Checked again: the journal replayed by a read-write open can still hold damage.
    if (OpenStatus check = QuickCheck(db_, lastError_); check != OpenStatus::Ok) {
        Close();
        return check;
    }

    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema}) {
        rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    if (!Prepare()) {
        // A database whose prefs table has another shape is as unusable as a damaged one.
        lastError_ = std::string("unexpected layout: ") + sqlite3_errmsg(db_);
        Close();
        return OpenStatus::BadFile;
    }
    lastError_.clear();
    return OpenStatus::Ok;
}

bool PrefsStore::Prepare() {
    const std::pair<sqlite3_stmt**, std::string> statements[] = {
        {&read_, kRead},       {&upsertInt_, kUpsert}, {&upsertFloat_, kUpsert}, {&upsertString_, kUpsert},
        {&has_, kHas},         {&delete_, kDelete},    {&deleteAll_, kDeleteAll},
    };
    for (const auto& [slot, sql] : statements)
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK)
            return false;
    // The kind of each upsert is fixed, so only key and value are bound per call.
    sqlite3_bind_text(upsertInt_, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_text(upsertFloat_, 2, "float", -1, SQLITE_STATIC);
    sqlite3_bind_text(upsertString_, 2, "string", -1, SQLITE_STATIC);
    return true;
}

const PrefsStore::Cached* PrefsStore::Lookup(std::string_view key) {
    if (!db_) return nullptr;
    if (auto it = cache_.find(key); it != cache_.end()) return &it->second;
    StmtReset reset{read_};
    BindText(read_, 1, key);
    Cached c;
    const int rc = sqlite3_step(read_);
    if (rc == SQLITE_ROW) {
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(read_, 0));
        const std::string_view k = kind ? kind : "";
        if (k == "int") {
            c.kind = Cached::Kind::Int;
            c.i = static_cast<int32_t>(sqlite3_column_int64(read_, 1));
        } else if (k == "float") {
            c.kind = Cached::Kind::Float;
            c.f = static_cast<float>(sqlite3_column_double(read_, 1));
        } else if (k == "string") {
            c.kind = Cached::Kind::String;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read_, 1));
            if (text) c.s.assign(text, static_cast<size_t>(sqlite3_column_bytes(read_, 1)));
        }
    } else if (rc != SQLITE_DONE) {
        // Not remembered: the next read asks the file again.
        spdlog::error("preferences: cannot read '{}': {}", key, sqlite3_errmsg(db_));
        return nullptr;
    }
    return &cache_.emplace(std::string(key), std::move(c)).first->second;
}

// After a write: what was written when it went through; otherwise forget the key, so the next read asks
// the file what it holds.
void PrefsStore::Remember(std::string_view key, Cached value, bool written) {
    if (!written) {
        if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
        return;
    }
    if (auto it = cache_.find(key); it != cache_.end())
        it->second = std::move(value);
    else
        cache_.emplace(std::string(key), std::move(value));
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) {
    const Cached* c = Lookup(key);
    return c && c->kind == Cached::Kind::Int ? c->i : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    const Cached* c = Lookup(key);
    return c && c->kind == Cached::Kind::Float ? c->f : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    const Cached* c = Lookup(key);
    return c && c->kind == Cached::Kind::String ? c->s : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) {
    const Cached* c = Lookup(key);
    return c && c->kind != Cached::Kind::Missing;
}

// Runs a prepared write whose key is parameter 1. Autocommit makes each call its own transaction.
bool PrefsStore::RunWrite(sqlite3_stmt* stmt, std::string_view key, const char* what) {
    if (!db_) {
        spdlog::error("preferences: cannot {} '{}': the store is not open", what, key);
        return false;
    }
    StmtReset reset{stmt};
    if (sqlite3_bind_parameter_count(stmt) >= 1) BindText(stmt, 1, key);
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) return true;
    spdlog::error("preferences: cannot {} '{}': {}", what, key, sqlite3_errmsg(db_));
    return false;
}

bool PrefsStore::SetInt(std::string_view key, int32_t value) {
    if (db_) sqlite3_bind_int(upsertInt_, 3, value);
    const bool ok = RunWrite(upsertInt_, key, "write");
    Remember(key, Cached::Of(value), ok);
    return ok;
}

bool PrefsStore::SetFloat(std::string_view key, float value) {
    if (db_) sqlite3_bind_double(upsertFloat_, 3, static_cast<double>(value));
    const bool ok = RunWrite(upsertFloat_, key, "write");
    Remember(key, Cached::Of(value), ok);
    return ok;
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (db_) BindText(upsertString_, 3, value);
    const bool ok = RunWrite(upsertString_, key, "write");
    Remember(key, Cached::Of(value), ok);
    return ok;
}

bool PrefsStore::DeleteKey(std::string_view key) {
    const bool ok = RunWrite(delete_, key, "delete");
    Remember(key, Cached{}, ok);
    return ok;
}

bool PrefsStore::DeleteAll() {
    const bool ok = RunWrite(deleteAll_, "*", "delete");
    cache_.clear();
    return ok;
}

// ---- process-wide access ----

namespace {

struct PrefsGlobals {
    std::unique_ptr<PrefsStore> owned;
    PrefsStore* current = nullptr;
};
PrefsGlobals& Globals() {
    static PrefsGlobals g;
    return g;
}

}  // namespace

PrefsStore& Prefs::Get() {
    PrefsGlobals& g = Globals();
    if (g.current) return *g.current;
    if (!g.owned) {
        g.owned = std::make_unique<PrefsStore>();
        g.owned->OpenInMemory();
    }
    g.current = g.owned.get();
    return *g.current;
}

bool Prefs::Open(const fs::path& dir) {
    PrefsGlobals& g = Globals();
    auto store = std::make_unique<PrefsStore>();
    bool ok = store->Open(dir);
    if (!ok) {
        std::string why = store->LastError();
        spdlog::error(
            "Preferences store {} cannot be opened ({}); this run keeps preferences in memory only and "
            "leaves the file as it is",
            (dir / PrefsStore::kFileName).string(), why);
        store->OpenInMemory();
        store->lastError_ = std::move(why);
    }
    g.owned = std::move(store);
    g.current = g.owned.get();
    return ok;
}

void Prefs::SetCurrent(PrefsStore* store) {
    PrefsGlobals& g = Globals();
    g.current = store ? store : g.owned.get();
}

void Prefs::Close() {
    PrefsGlobals& g = Globals();
    if (g.current == g.owned.get()) g.current = nullptr;
    g.owned.reset();
}

}  // namespace eng
