/*
 * Loads a key-value table from an SQLite file into memory when the store is constructed, answers
 * reads from that copy and passes changes on to the file. OpenAndLoad() yields an outcome that
 * decides what follows: play on with the loaded values, move a damaged file aside and try once
 * more, or carry on without a database. Setters and deletes change memory first, then hand a disk
 * step to Persist(), which runs either that step or a rewrite of the whole table. A null m_db
 * means memory only; m_diskBehind means the last write failed.
 */
#include "platform/SqliteSettingsStore.hpp"

#include "core/Log.hpp"

#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace kerbside {

namespace {

constexpr const char* kDamagedSuffix = ".damaged";
constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm"};

// Lets unique_ptr finalize a statement on every return path, so none is still open when the
// connection is closed.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Gives a null Statement when SQLite rejects the SQL; the callers test for that and read the cause
// from sqlite3_errcode(), which must happen before another call on the connection replaces it.
Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    return Statement(statement);
}

// Always a single line, whatever SQLite's messages hold, so a log stays one event per line.
void Report(std::string line) {
    for (char& c : line) {
        c = c == '\n' ? ' ' : c;
    }
    Log::Line("settings: " + line);
}

// The low byte of an SQLite result is its primary code and the higher bits give detail.
// SQLITE_CORRUPT_VTAB, for example, is 267, and 267 & 0xff is 11, which is SQLITE_CORRUPT.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Appends to the file name itself, where operator/ would add a path component: "settings.sqlite3"
// with "-wal" gives "settings.sqlite3-wal".
std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

// What a row's value means to the game, or nothing when no int or float can be made of it without
// guessing (text, blobs, nulls - which is also what a NaN becomes - and numbers out of range).
std::optional<MemorySettingsStore::Value> UsableValue(sqlite3_stmt* row, int column) {
    // The stored type is checked before the value is read, because SQLite's column functions
    // convert silently: the text "12abc" read as an integer would come back as 12.
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 integer = sqlite3_column_int64(row, column);
        // SQLite integers have 64 bits. A stored 3000000000 is above INT_MAX (2147483647), so it
        // is refused here, not cut down to some other number.
        if (integer < INT_MIN || integer > INT_MAX) {
            return std::nullopt;
        }
        return MemorySettingsStore::Value(static_cast<int>(integer));
    }
    case SQLITE_FLOAT: {
        const double real = sqlite3_column_double(row, column);
        // A finite double beyond the float range, such as 1e39, is refused, while an infinity
        // passes because a float can hold it.
        if (std::isnan(real) || (std::isfinite(real) && std::fabs(real) > FLT_MAX)) {
            return std::nullopt;
        }
        return MemorySettingsStore::Value(static_cast<float>(real));
    }
    default:
        return std::nullopt;
    }
}

// Quotes each key and separates them with commas, so the keys a and b give "a", "b".
std::string JoinKeys(const std::set<std::string>& keys) {
    std::string joined;
    for (const std::string& key : keys) {
        joined += joined.empty() ? "\"" : ", \"";
        joined += key + "\"";
    }
    return joined;
}

} // namespace

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path path) : m_path(std::move(path)) {
    Open();
}

SqliteSettingsStore::~SqliteSettingsStore() {
    // The last chance to catch up: if the latest write failed, no further change will come to
    // trigger the retry, so the whole table is written once more before closing.
    if (m_db != nullptr && m_diskBehind && !RewriteAll()) {
        Report("the last changes could not be saved to " + m_path.string() + " (" + m_lastError + ")");
    }
    Close();
}

int SqliteSettingsStore::GetInt(const std::string& key, int defaultValue) {
    return m_values.GetInt(key, defaultValue);
}

float SqliteSettingsStore::GetFloat(const std::string& key, float defaultValue) {
    return m_values.GetFloat(key, defaultValue);
}

void SqliteSettingsStore::SetInt(const std::string& key, int value) {
    Write(key, value);
}

void SqliteSettingsStore::SetFloat(const std::string& key, float value) {
    // SQLite stores a NaN as NULL, which would count as unusable at the next load. Deleting the
    // key makes it read as its default at once, in this run and the next.
    if (std::isnan(value)) {
        DeleteKey(key);
        return;
    }
    Write(key, value);
}

bool SqliteSettingsStore::HasKey(const std::string& key) {
    return m_values.HasKey(key);
}

void SqliteSettingsStore::DeleteKey(const std::string& key) {
    // Nothing to do only when the file is up to date and the key is neither in memory nor on disk
    // as an unusable row. While the file is behind, even deleting an absent key goes on, as that
    // retries the save.
    if (!m_diskBehind && !m_values.HasKey(key) && !m_unusableOnDisk.contains(key)) {
        return;
    }
    m_values.DeleteKey(key);
    m_unusableOnDisk.erase(key);
    Persist([&] { return Remove(key); });
}

void SqliteSettingsStore::DeleteAll() {
    // The same test as in DeleteKey() for the whole store: a file holding nothing but unusable
    // rows still has to be emptied.
    if (!m_diskBehind && m_values.Values().empty() && m_unusableOnDisk.empty()) {
        return;
    }
    m_values.DeleteAll();
    m_unusableOnDisk.clear();
    Persist([&] { return RemoveAll(); });
}

std::filesystem::path SqliteSettingsStore::DefaultPath() {
    const std::filesystem::path relative = std::filesystem::path("kerbside") / "settings.sqlite3";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative value is passed over: with XDG_DATA_HOME set to "data", the path comes from HOME
    // instead.
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / relative;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / relative;
    }
    // With neither variable usable, the file lands under the working directory.
    return relative;
}

void SqliteSettingsStore::Open() {
    std::error_code error;
    if (m_path.has_parent_path()) {
        std::filesystem::create_directories(m_path.parent_path(), error);
    }
    // Returning here leaves m_db null, which turns Persist() into a no-op while reads and writes
    // keep working in memory.
    if (error) {
        Report("cannot create the folder of " + m_path.string() + " (" + error.message() +
               "); progress is kept in memory only");
        return;
    }
    const OpenResult opened = OpenAndLoad();
    switch (opened.outcome) {
    case OpenOutcome::Opened:
        if (!m_unusableOnDisk.empty()) {
            Report("ignored the unusable values of " + JoinKeys(m_unusableOnDisk) + " in " + m_path.string() +
                   "; they read as their defaults");
        }
        return;
    case OpenOutcome::Unavailable:
        CloseAndForget();
        Report("cannot open " + m_path.string() + " (" + opened.reason +
               "); progress is kept in memory only");
        return;
    case OpenOutcome::Damaged:
        StartOverBesideDamagedFile(opened.reason);
        return;
    }
}

// The file is nothing we can read: keep it for whoever wants to look into it, and play on from a
// fresh one.
void SqliteSettingsStore::StartOverBesideDamagedFile(const std::string& damage) {
    // The connection has to be closed before its file is renamed, and values read before the
    // damage showed must not mix with the fresh start.
    CloseAndForget();
    const std::string unreadable = m_path.string() + " is not a readable settings file (" + damage + ")";
    std::string moveFailure;
    if (!MoveDamagedAside(moveFailure)) {
        Report(unreadable + " and could not be moved aside (" + moveFailure +
               "); left it untouched, progress is kept in memory only");
        return;
    }
    const std::string movedTo = "; moved it to " + WithSuffix(m_path, kDamagedSuffix).string();
    const OpenResult fresh = OpenAndLoad();
    // Any failure of the second attempt ends in memory-only play, even if it is reported as
    // damage, so moving aside cannot loop.
    if (fresh.outcome != OpenOutcome::Opened) {
        CloseAndForget();
        Report(unreadable + movedTo + ", but a fresh file cannot be opened (" + fresh.reason +
               "); progress is kept in memory only");
        return;
    }
    Report(unreadable + movedTo + " and started from defaults");
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::OpenAndLoad() {
    const int opened =
        sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands back a connection even when opening fails. It stays in m_db so that
    // FailWith() can read its message; the callers then release it with CloseAndForget().
    if (opened != SQLITE_OK) {
        return FailWith(opened, OpenOutcome::Unavailable);
    }
    // Until the file has proved readable, closing must not fold the journal into it or delete the
    // journal: if it is damaged, both are kept aside exactly as they were found.
    KeepJournalOnClose(true);
    if (OpenResult integrity = CheckIntegrity(); integrity.outcome != OpenOutcome::Opened) {
        return integrity;
    }
    // Everything is read before anything is changed, so a file found unusable is kept as it was.
    bool hasTable = false;
    if (OpenResult found = FindSettingsTable(hasTable); found.outcome != OpenOutcome::Opened) {
        return found;
    }
    if (hasTable) {
        if (OpenResult loaded = LoadValues(); loaded.outcome != OpenOutcome::Opened) {
            return loaded;
        }
    }
    // A read-only file can refuse the journal change and still be read, so only damage stops here.
    for (const char* setup : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if (!Execute(setup) && IsDamage(sqlite3_errcode(m_db))) {
            return FailWith(sqlite3_errcode(m_db), OpenOutcome::Damaged);
        }
    }
    // The column v has no declared type, so SQLite keeps each value as it was bound: an int comes
    // back as INTEGER and a float as REAL, even 1.0. UsableValue() relies on this to tell them
    // apart.
    if (!hasTable && !Execute("CREATE TABLE kv(k TEXT PRIMARY KEY, v) WITHOUT ROWID")) {
        return FailWith(sqlite3_errcode(m_db), OpenOutcome::Unavailable);
    }
    // The file has now been read in full, so closing may again fold the journal into it and remove
    // the journal.
    KeepJournalOnClose(false);
    return {};
}

void SqliteSettingsStore::KeepJournalOnClose(bool keep) {
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
}

// Damage codes win over the outcome the caller proposes: SQLITE_NOTADB gives Damaged even if
// Unavailable was passed, while SQLITE_BUSY keeps Unavailable, so a file that is merely locked is
// not moved aside.
SqliteSettingsStore::OpenResult SqliteSettingsStore::FailWith(int code, OpenOutcome outcomeUnlessDamage) {
    const char* message = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    return {IsDamage(code) ? OpenOutcome::Damaged : outcomeUnlessDamage, message};
}

// The argument 1 stops the check at its first problem. A sound file yields one row reading "ok";
// other text is itself the damage report, whereas a failed step goes through FailWith() because it
// may only mean a lock.
SqliteSettingsStore::OpenResult SqliteSettingsStore::CheckIntegrity() {
    Statement check = Prepare(m_db, "PRAGMA quick_check(1)");
    if (!check) {
        return FailWith(sqlite3_errcode(m_db), OpenOutcome::Unavailable);
    }
    const int step = sqlite3_step(check.get());
    if (step != SQLITE_ROW) {
        return FailWith(step, OpenOutcome::Unavailable);
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    const std::string result = verdict != nullptr ? verdict : "";
    if (result != "ok") {
        return {OpenOutcome::Damaged, "integrity check: " + result};
    }
    return {};
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::FindSettingsTable(bool& exists) {
    Statement find = Prepare(m_db, "SELECT count(*) FROM sqlite_schema WHERE name = 'kv'");
    if (!find) {
        return FailWith(sqlite3_errcode(m_db), OpenOutcome::Unavailable);
    }
    const int step = sqlite3_step(find.get());
    if (step != SQLITE_ROW) {
        return FailWith(step, OpenOutcome::Unavailable);
    }
    // The count is 0 for a newly created file, which tells OpenAndLoad() to skip loading and
    // create the table.
    exists = sqlite3_column_int(find.get(), 0) > 0;
    return {};
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::LoadValues() {
    Statement rows = Prepare(m_db, "SELECT k, v FROM kv");
    if (!rows) {
        // kv exists but is not ours (other columns): the file is not a settings file we can use.
        const int code = sqlite3_errcode(m_db);
        return FailWith(code,
                        (code & 0xff) == SQLITE_ERROR ? OpenOutcome::Damaged : OpenOutcome::Unavailable);
    }
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        // The length is passed explicitly so that a key containing a zero byte stays whole. It is
        // asked for after the text, since fetching the text may convert the value and change its
        // size.
        const std::string key(text != nullptr ? text : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)));
        if (std::optional<MemorySettingsStore::Value> value = UsableValue(rows.get(), 1)) {
            m_values.Put(key, *value);
        } else {
            m_unusableOnDisk.insert(key);
        }
    }
    // The loop also ends on an error, and only SQLITE_DONE proves that the last row was reached.
    if (step != SQLITE_DONE) {
        return FailWith(step, OpenOutcome::Unavailable);
    }
    return {};
}

// Closing a null connection does nothing in SQLite, so this can run whether or not the file was
// opened.
void SqliteSettingsStore::Close() {
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteSettingsStore::CloseAndForget() {
    Close();
    m_values.DeleteAll();
    m_unusableOnDisk.clear();
}

bool SqliteSettingsStore::MoveDamagedAside(std::string& reason) {
    const std::filesystem::path damaged = WithSuffix(m_path, kDamagedSuffix);
    std::error_code error;
    std::filesystem::rename(m_path, damaged, error);
    if (error) {
        reason = error.message();
        return false;
    }
    // The suffix goes after ".damaged", giving "settings.sqlite3.damaged-wal", the name SQLite
    // looks for beside the renamed file, so the set can still be opened together.
    for (const char* sidecar : kSidecarSuffixes) {
        const std::filesystem::path from = WithSuffix(m_path, sidecar);
        // A missing file is no error for exists(), so a database without a journal passes straight
        // through.
        if (std::filesystem::exists(from, error)) {
            std::filesystem::rename(from, WithSuffix(damaged, sidecar), error);
        }
        if (error) {
            // A journal left beside a fresh file would be replayed into it.
            reason = from.string() + ": " + error.message();
            return false;
        }
    }
    return true;
}

void SqliteSettingsStore::Write(const std::string& key, const MemorySettingsStore::Value& value) {
    // Setting an unchanged value is skipped only while the file is up to date; after a failed
    // write it serves as the next retry.
    if (!m_diskBehind && m_values.Holds(key, value)) {
        return;
    }
    m_values.Put(key, value);
    m_unusableOnDisk.erase(key);
    Persist([&] { return Upsert(key, value); });
}

template <typename DiskWrite> void SqliteSettingsStore::Persist(const DiskWrite& diskWrite) {
    if (m_db == nullptr) {
        return;
    }
    const bool wasBehind = m_diskBehind;
    // Once a write has failed, the single step would leave earlier lost changes out of the file,
    // so the whole table is rewritten instead. Memory already holds the new change by now.
    const bool saved = m_diskBehind ? RewriteAll() : diskWrite();
    m_diskBehind = !saved;
    // Reports only the first failure in a row; a later success clears the flag, so a new failure
    // is reported again.
    if (!saved && !wasBehind) {
        Report("cannot save to " + m_path.string() + " (" + m_lastError +
               "); the value is kept in memory and saving is retried with the next change");
    }
}

bool SqliteSettingsStore::Upsert(const std::string& key, const MemorySettingsStore::Value& value) {
    Statement upsert =
        Prepare(m_db, "INSERT INTO kv(k, v) VALUES(?1, ?2) ON CONFLICT(k) DO UPDATE SET v = ?2");
    if (!upsert) {
        // A failed prepare leaves an error code other than SQLITE_OK, so this returns false and
        // keeps the message.
        return Succeeded(sqlite3_errcode(m_db), SQLITE_OK);
    }
    sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* integer = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert.get(), 2, *integer);
    } else {
        // Widening a float to double is exact, so the same float comes back at the next load.
        sqlite3_bind_double(upsert.get(), 2, std::get<float>(value));
    }
    return Succeeded(sqlite3_step(upsert.get()), SQLITE_DONE);
}

bool SqliteSettingsStore::Remove(const std::string& key) {
    Statement remove = Prepare(m_db, "DELETE FROM kv WHERE k = ?1");
    if (!remove) {
        return Succeeded(sqlite3_errcode(m_db), SQLITE_OK);
    }
    sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return Succeeded(sqlite3_step(remove.get()), SQLITE_DONE);
}

bool SqliteSettingsStore::RemoveAll() {
    return Execute("DELETE FROM kv");
}

// After a failed write the file may lag behind in any key, so it is made to match memory as a whole,
// in one transaction.
bool SqliteSettingsStore::RewriteAll() {
    // IMMEDIATE takes the write lock at the start, so a file locked by another writer fails here,
    // before a row is deleted.
    if (!Execute("BEGIN IMMEDIATE")) {
        return false;
    }
    bool written = RemoveAll();
    for (const auto& [key, value] : m_values.Values()) {
        // After the first failure the remaining keys are skipped, which keeps the message of the
        // original error.
        written = written && Upsert(key, value);
    }
    if (written && Execute("COMMIT")) {
        // The rewrite deleted the unusable rows too, as they have no counterpart in memory.
        m_unusableOnDisk.clear();
        return true;
    }
    // Brings back the rows deleted above and ends the transaction so that a later BEGIN can work.
    // It bypasses Execute() to leave m_lastError describing the real failure.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool SqliteSettingsStore::Execute(const char* sql) {
    return Succeeded(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
}

bool SqliteSettingsStore::Succeeded(int code, int expected) {
    if (code == expected) {
        return true;
    }
    // Copied at once, because the next call on the connection may overwrite SQLite's message.
    m_lastError = sqlite3_errmsg(m_db);
    return false;
}

} // namespace kerbside
