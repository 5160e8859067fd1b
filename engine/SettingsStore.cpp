#include "engine/SettingsStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kMemory = ":memory:";
// Marks a database as one of our stores ("LTBR"), so a foreign SQLite file given as the save is
// recognised and left alone.
constexpr int kApplicationId = 0x4C544252;
constexpr int kBusyTimeoutMs = 1000;
// A log this long is checkpointed by the write that finds it so (a menu left open for hours, with
// no scene change), so the log cannot grow without bound.
constexpr int kLogPagesLimit = 20000;

// STRICT with an ANY column keeps each value's storage class exactly as written, which is the type.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID";

bool IsMemory(const std::string& path) {
    return path.empty() || path == kMemory;
}

std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && text != msg) text += std::string(": ") + msg;
    }
    return text;
}

// Faults that mean the file itself is bad; anything else (busy, full disk, no permission) is a
// condition of the moment and must not push a good file aside.
bool MeansBadFile(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_IOERR:
        case SQLITE_INTERRUPT:
        case SQLITE_CANTOPEN:  // no descriptor left, no access: the file may be perfectly sound
            return false;
        default:
            return true;
    }
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Renames `path` (and a write-ahead log left beside it) to `path.corrupt-YYYYMMDD-HHMMSS`. Returns the
// new name, or "" when the rename failed.
std::string MoveAside(const std::string& path, std::string& error) {
    std::string aside = path + ".corrupt-" + Timestamp();
    for (int n = 2; Exists(aside) || Exists(aside + "-wal"); ++n)
        aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    std::error_code ec;
    if (Exists(path)) {
        fs::rename(path, aside, ec);
        if (ec) {
            error = ec.message();
            return "";
        }
    }
    // A log left behind would be replayed into the fresh file; keep it with the file it belongs to.
    if (Exists(path + "-wal")) fs::rename(path + "-wal", aside + "-wal", ec);
    RemoveQuietly(path + "-shm");
    return aside;
}

}  // namespace

SettingsStore& SettingsStore::Current() {
    static SettingsStore store(kMemory);
    return store;
}

void SettingsStore::Open(const std::string& path) {
    Current().Reopen(path);
}

std::string SettingsStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as the base-directory rules say.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/lotbreak/prefs.sqlite";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/lotbreak/prefs.sqlite";
    return kMemory;
}

SettingsStore::SettingsStore(const std::string& path) {
    Reopen(path);
}

SettingsStore::~SettingsStore() {
    Close();
}

const std::string& SettingsStore::Path() const {
    return path_;
}

void SettingsStore::Reopen(const std::string& path) {
    Close();
    if (IsMemory(path))
        OpenMemory();
    else
        OpenFile(path);
}

void SettingsStore::OpenMemory() {
    std::string error;
    if (TryOpen(kMemory, true, error) != OpenResult::Ok)
        Log::Error("SettingsStore: cannot open a memory store: " + error);
    path_ = kMemory;
}

void SettingsStore::OpenFile(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    std::string error;
    bool bad = false;
    if (!Exists(path)) {
        // A log without its database cannot be replayed; keep it aside rather than apply it to a new file.
        if (Exists(path + "-wal")) {
            std::string aside = MoveAside(path, error);
            Log::Error("SettingsStore: " + path + "-wal has no database beside it; kept aside as " + aside +
                       "-wal");
        }
        if (!CreateFresh(path, error)) {
            Log::Error("SettingsStore: cannot create " + path + " (" + error +
                       "); using a memory store for this run");
            OpenMemory();
            return;
        }
    } else if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0) {
        // Our files are never empty (they are created whole and renamed into place), so an empty one
        // was damaged.
        bad = true;
        error = "the file is empty";
    }

    if (!bad) {
        OpenResult result = TryOpen(path, false, error);
        if (result == OpenResult::Ok) {
            path_ = path;
            return;
        }
        Close();
        if (result == OpenResult::Failed) {
            Log::Error("SettingsStore: cannot open " + path + " (" + error +
                       "); using a memory store for this run, the file is left as it is");
            OpenMemory();
            return;
        }
    }

    std::string moveError;
    std::string aside = MoveAside(path, moveError);
    if (aside.empty()) {
        Log::Error("SettingsStore: " + path + " is unusable (" + error + ") and cannot be moved aside (" +
                   moveError + "); using a memory store for this run");
        OpenMemory();
        return;
    }
    Log::Error("SettingsStore: " + path + " is unusable (" + error + "); kept aside as " + aside +
               ", starting a fresh store");
    if (!CreateFresh(path, error) || TryOpen(path, false, error) != OpenResult::Ok) {
        Close();
        Log::Error("SettingsStore: cannot create " + path + " (" + error +
                   "); using a memory store for this run");
        OpenMemory();
        return;
    }
    path_ = path;
}

// Builds the new database under a temporary name and renames it into place, so a process killed while
// creating never leaves a half-made file at `path`.
bool SettingsStore::CreateFresh(const std::string& path, std::string& error) {
    const std::string temp = path + ".new";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) RemoveQuietly(temp + suffix);
    if (TryOpen(temp, true, error) != OpenResult::Ok) {
        Close();
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) RemoveQuietly(temp + suffix);
        return false;
    }
    Close();  // the last connection checkpoints the log into the file and removes it
    std::error_code ec;
    if (!fs::is_regular_file(temp, ec) || fs::file_size(temp, ec) == 0) {
        error = "the new database was not written";
        for (const char* suffix : {"", "-wal", "-shm"}) RemoveQuietly(temp + suffix);
        return false;
    }
    fs::rename(temp, path, ec);
    if (ec) {
        error = ec.message();
        RemoveQuietly(temp);
        return false;
    }
    return true;
}

SettingsStore::OpenResult SettingsStore::TryOpen(const std::string& path, bool create, std::string& error) {
    int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        error = Describe(db_, rc);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Small pages keep each committed write small. Holding the file exclusively spares the shared-memory
    // locking of every statement (a read costs well under a microsecond, a write about half) and keeps a
    // second instance of the game from writing the same record; that one waits, then runs on memory.
    if (create && !Exec("PRAGMA page_size=1024", error)) return OpenResult::Failed;
    if (!Exec("PRAGMA locking_mode=EXCLUSIVE", error)) return OpenResult::Failed;
    return Prepare(error);
}

SettingsStore::OpenResult SettingsStore::Prepare(std::string& error) {
    auto fail = [&](int rc) {
        error = Describe(db_, rc);
        return MeansBadFile(rc) ? OpenResult::Unusable : OpenResult::Failed;
    };

    // Reads come first, so a file judged bad is kept aside exactly as it was found. A file that is not
    // a database fails at its first read.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            verdict = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return fail(rc);
    if (verdict != "ok") {
        error = "integrity check: " + verdict;
        return OpenResult::Unusable;
    }

    if (!IsOurs(error)) return OpenResult::Failed;

    // A database with a foreign "prefs" table at our path is as unusable as a damaged one.
    rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1,
                            &stmt, nullptr);
    bool hasTable = rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return fail(rc);
    if (hasTable) {
        rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs LIMIT 0", -1, &stmt, nullptr);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) return fail(rc);
    }

    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK) return fail(rc);

    if (!Exec("PRAGMA synchronous=NORMAL", error)) return OpenResult::Failed;
    // Checkpoints are taken off the commits (see Checkpoint); durability is the log's, as before.
    if (!Exec("PRAGMA wal_autocheckpoint=0", error)) return OpenResult::Failed;
    sqlite3_wal_hook(db_, &SettingsStore::OnLogWritten, this);
    logPages_ = 0;

    char* msg = nullptr;
    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) {
        error = msg ? msg : sqlite3_errstr(rc);
        sqlite3_free(msg);
        return MeansBadFile(rc) ? OpenResult::Unusable : OpenResult::Failed;
    }
    if (QueryInt("PRAGMA application_id") != kApplicationId &&
        !Exec("PRAGMA application_id=" + std::to_string(kApplicationId), error))
        return OpenResult::Failed;

    struct Statement {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Statement statements[] = {
        {&get_, "SELECT value FROM prefs WHERE key = ?1"},
        {&put_,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
         "excluded.value"},
        {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&del_, "DELETE FROM prefs WHERE key = ?1"},
        {&delAll_, "DELETE FROM prefs"},
        {&keys_, "SELECT key FROM prefs ORDER BY key"},
        {&begin_, "BEGIN"},
        {&commit_, "COMMIT"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return OpenResult::Ok;
}

int SettingsStore::QueryInt(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    int value = -1;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

// Ours: marked with our application id, or unmarked and holding nothing but (at most) the prefs
// table, as stores made before the mark and brand-new files do. Anything else belongs to someone else.
bool SettingsStore::IsOurs(std::string& error) {
    const int id = QueryInt("PRAGMA application_id");
    if (id == kApplicationId) return true;
    if (id == 0 &&
        QueryInt("SELECT count(*) FROM sqlite_schema WHERE name <> 'prefs' AND name NOT LIKE 'sqlite_%'") ==
            0)
        return true;
    error = "not a Lotbreak store (another program's database), left as it is";
    return false;
}

void SettingsStore::Close() {
    if (commit_ && batchDepth_ > 0 && sqlite3_step(commit_) != SQLITE_DONE)
        Log::Error("SettingsStore: cannot commit to " + path_ + ": " + Describe(db_, sqlite3_errcode(db_)));
    batchDepth_ = 0;
    logPages_ = 0;
    for (sqlite3_stmt** stmt : {&get_, &put_, &has_, &del_, &delAll_, &keys_, &begin_, &commit_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SettingsStore::Exec(const std::string& sql, std::string& error) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
    if (rc == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return false;
}

bool SettingsStore::CheckIntegrity() {
    if (!db_) return false;
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        ok = text && std::string(reinterpret_cast<const char*>(text)) == "ok";
    }
    sqlite3_finalize(stmt);
    return ok;
}

// Steps the lookup for `key`; returns the statement positioned on the value when it has the wanted
// storage class, else resets it and returns null. The caller resets a returned statement.
sqlite3_stmt* SettingsStore::Lookup(const std::string& key, int type) {
    if (!get_) return nullptr;
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW && sqlite3_column_type(get_, 0) == type) return get_;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("SettingsStore: cannot read \"" + key + "\" from " + path_ + ": " + Describe(db_, rc));
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return nullptr;
}

int SettingsStore::GetInt(const std::string& key, int def) {
    sqlite3_stmt* stmt = Lookup(key, SQLITE_INTEGER);
    if (!stmt) return def;
    sqlite3_int64 v = sqlite3_column_int64(stmt, 0);
    sqlite3_reset(stmt);
    // A stored number outside the int range is not an int either.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(v);
}

float SettingsStore::GetFloat(const std::string& key, float def) {
    sqlite3_stmt* stmt = Lookup(key, SQLITE_FLOAT);
    if (!stmt) return def;
    float v = static_cast<float>(sqlite3_column_double(stmt, 0));
    sqlite3_reset(stmt);
    return v;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& def) {
    sqlite3_stmt* stmt = Lookup(key, SQLITE_TEXT);
    if (!stmt) return def;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string v(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    sqlite3_reset(stmt);
    return v;
}

void SettingsStore::Write(sqlite3_stmt* stmt, const std::string& key) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        Log::Error("SettingsStore: cannot write \"" + key + "\" to " + path_ + ": " + Describe(db_, rc));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

void SettingsStore::SetInt(const std::string& key, int v) {
    if (!put_) return;
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(put_, 2, v);
    Write(put_, key);
}

void SettingsStore::SetFloat(const std::string& key, float v) {
    if (!put_) return;
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_double(put_, 2, v);
    Write(put_, key);
}

void SettingsStore::SetString(const std::string& key, const std::string& v) {
    if (!put_) return;
    sqlite3_bind_text(put_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(put_, 2, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    Write(put_, key);
}

bool SettingsStore::HasKey(const std::string& key) {
    if (!has_) return false;
    sqlite3_bind_text(has_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::Error("SettingsStore: cannot read \"" + key + "\" from " + path_ + ": " + Describe(db_, rc));
    sqlite3_reset(has_);
    sqlite3_clear_bindings(has_);
    return rc == SQLITE_ROW;
}

void SettingsStore::DeleteKey(const std::string& key) {
    if (!del_) return;
    sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    Write(del_, key);
}

void SettingsStore::DeleteAll() {
    if (!delAll_) return;
    Write(delAll_, "*");
}

void SettingsStore::Save() {}

SettingsStore::Batch::Batch(SettingsStore& store) : store_(store) {
    store_.BeginBatch();
}

SettingsStore::Batch::~Batch() {
    store_.EndBatch();
}

void SettingsStore::BeginBatch() {
    if (!begin_) return;
    if (batchDepth_++ > 0) return;
    int rc = sqlite3_step(begin_);
    sqlite3_reset(begin_);
    // Without the transaction every write still commits on its own; nothing is lost.
    if (rc != SQLITE_DONE) {
        Log::Error("SettingsStore: cannot begin a batch of writes on " + path_ + ": " + Describe(db_, rc));
        batchDepth_ = 0;
    }
}

void SettingsStore::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    int rc = sqlite3_step(commit_);
    sqlite3_reset(commit_);
    if (rc != SQLITE_DONE) {
        Log::Error("SettingsStore: cannot commit a batch of writes to " + path_ + ": " + Describe(db_, rc));
        std::string error;
        Exec("ROLLBACK", error);
    }
}

int SettingsStore::OnLogWritten(void* self, sqlite3*, const char*, int pages) {
    auto* store = static_cast<SettingsStore*>(self);
    store->logPages_ = pages;
    if (pages >= kLogPagesLimit) store->Checkpoint();
    return SQLITE_OK;
}

void SettingsStore::Checkpoint(int minPages) {
    if (!db_ || batchDepth_ > 0 || logPages_ == 0 || logPages_ < minPages) return;
    int logged = 0, moved = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &moved);
    if (rc != SQLITE_OK) {
        Log::Error("SettingsStore: cannot checkpoint " + path_ + ": " + Describe(db_, rc));
        return;
    }
    // The first commit into a restarted log waits for the disk to hold the log's new header; one
    // write here (our mark, unchanged) takes that wait now rather than in some later frame.
    logPages_ = 0;
    std::string error;
    if (!Exec("PRAGMA application_id=" + std::to_string(kApplicationId), error))
        Log::Error("SettingsStore: cannot restart the log of " + path_ + ": " + error);
}

std::vector<std::string> SettingsStore::Keys() {
    std::vector<std::string> keys;
    if (!keys_) return keys;
    int rc;
    while ((rc = sqlite3_step(keys_)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(keys_, 0));
        keys.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(keys_, 0)));
    }
    if (rc != SQLITE_DONE)
        Log::Error("SettingsStore: cannot list the keys of " + path_ + ": " + Describe(db_, rc));
    sqlite3_reset(keys_);
    return keys;
}

}  // namespace engine
