#include "services/SqliteSettingsStore.hpp"

#include "core/Log.hpp"
#include "services/KeptCopy.hpp"
#include "services/SessionLock.hpp"
#include "services/SettingsFileWriter.hpp"

#include <sqlite3.h>

#include "services/SqliteStatement.hpp"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

namespace kerbside {

namespace {

using Statement = SqliteStatement;

Statement Prepare(sqlite3* db, const char* sql) {
    return PrepareSqlite(db, sql);
}

// Always a single line, whatever SQLite's messages hold, so a log stays one event per line.
void Report(std::string line) {
    for (char& c : line) {
        c = c == '\n' ? ' ' : c;
    }
    Log::Warning("settings: " + line);
}

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string NumberText(const MemorySettingsStore::Value& value) {
    if (const int* integer = std::get_if<int>(&value)) {
        return std::to_string(*integer);
    }
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, std::get<float>(value));
    return std::string(text, written.ptr);
}

// The reading as the other type of number, when it converts exactly.
std::optional<MemorySettingsStore::Value> ExactlyAsOtherType(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) == SQLITE_INTEGER) {
        const sqlite3_int64 integer = sqlite3_column_int64(row, column);
        const float single = static_cast<float>(integer);
        if (static_cast<double>(single) == static_cast<double>(integer)) {
            return MemorySettingsStore::Value(single);
        }
        return std::nullopt;
    }
    const double real = sqlite3_column_double(row, column);
    if (std::isfinite(real) && real == std::trunc(real) && real >= INT_MIN && real <= INT_MAX) {
        return MemorySettingsStore::Value(static_cast<int>(real));
    }
    return std::nullopt;
}

// What a row's value means to the game, or nothing when no int or float can be made of it without
// guessing (text, blobs, nulls - which is also what a NaN becomes - and numbers out of range).
std::optional<MemorySettingsStore::Value> UsableValue(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 integer = sqlite3_column_int64(row, column);
        if (integer < INT_MIN || integer > INT_MAX) {
            return std::nullopt;
        }
        return MemorySettingsStore::Value(static_cast<int>(integer));
    }
    case SQLITE_FLOAT: {
        const double real = sqlite3_column_double(row, column);
        if (std::isnan(real) || (std::isfinite(real) && std::fabs(real) > FLT_MAX)) {
            return std::nullopt;
        }
        return MemorySettingsStore::Value(static_cast<float>(real));
    }
    default:
        return std::nullopt;
    }
}

std::string JoinKeys(const std::set<std::string>& keys) {
    std::string joined;
    for (const std::string& key : keys) {
        joined += joined.empty() ? "\"" : ", \"";
        joined += key + "\"";
    }
    return joined;
}

} // namespace

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path path, SettingsFileTiming timing)
    : m_path(std::move(path)), m_timing(timing) {
    Open();
}

SqliteSettingsStore::~SqliteSettingsStore() {
    Finish();
    Close();
}

bool SqliteSettingsStore::Finish() {
    if (!m_writer) {
        return !m_lostChanges;
    }
    m_lostChanges = !m_writer->Close();
    ReportWriterNews();
    m_writer.reset();
    return !m_lostChanges;
}

int SqliteSettingsStore::GetInt(const std::string& key, int defaultValue) {
    const MemorySettingsStore::Value* held = m_values.Find(key);
    if (const int* value = held != nullptr ? std::get_if<int>(held) : nullptr) {
        return *value;
    }
    return ReadAsFound(key, defaultValue);
}

float SqliteSettingsStore::GetFloat(const std::string& key, float defaultValue) {
    const MemorySettingsStore::Value* held = m_values.Find(key);
    if (const float* value = held != nullptr ? std::get_if<float>(held) : nullptr) {
        return *value;
    }
    return ReadAsFound(key, defaultValue);
}

// A key read as the other type of number than the file holds: usable only if it converts exactly.
template <typename Number>
Number SqliteSettingsStore::ReadAsFound(const std::string& key, Number defaultValue) {
    const auto found = m_asFound.find(key);
    if (found == m_asFound.end()) {
        return defaultValue;
    }
    if (found->second) {
        if (const Number* converted = std::get_if<Number>(&*found->second)) {
            return *converted;
        }
    }
    ReportUnusableReading(key, std::is_same_v<Number, int> ? "which is no 32-bit whole number"
                                                           : "which no 32-bit float holds exactly");
    return defaultValue;
}

void SqliteSettingsStore::ReportUnusableReading(const std::string& key, const char* why) {
    if (!m_unusableOnDisk.insert(key).second) {
        return;
    }
    const MemorySettingsStore::Value* held = m_values.Find(key);
    const std::string number = held == nullptr ? "nothing" : NumberText(*held);
    Report("\"" + key + "\" in " + m_path.string() + " holds " + number + ", " + why +
           "; it reads as its default" +
           (m_writer ? ", and the file is copied aside before it is replaced" : ""));
}

// Only a value as the file held it is the file's to keep: one the game wrote itself is its own.
void SqliteSettingsStore::ReportOutOfRange(const std::string& key, const std::string& why) {
    if (m_asFound.contains(key)) {
        ReportUnusableReading(key, why.c_str());
    }
}

void SqliteSettingsStore::SetInt(const std::string& key, int value) {
    Write(key, value);
}

void SqliteSettingsStore::SetFloat(const std::string& key, float value) {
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
    const bool unusable = m_unusableOnDisk.contains(key);
    if (!m_values.HasKey(key) && !unusable) {
        return;
    }
    KeepCopyIfReplacingUnusable(unusable);
    m_values.DeleteKey(key);
    m_unusableOnDisk.erase(key);
    m_asFound.erase(key);
    if (m_writer) {
        m_writer->Remove(key);
        ReportWriterNews();
    }
}

void SqliteSettingsStore::DeleteAll() {
    if (m_values.Values().empty() && m_unusableOnDisk.empty()) {
        return;
    }
    KeepCopyIfReplacingUnusable(!m_unusableOnDisk.empty());
    m_values.DeleteAll();
    m_unusableOnDisk.clear();
    m_asFound.clear();
    if (m_writer) {
        m_writer->RemoveAll();
        ReportWriterNews();
    }
}

bool SqliteSettingsStore::Flush() {
    if (!m_writer) {
        return true;
    }
    const bool saved = m_writer->Flush();
    ReportWriterNews();
    return saved;
}

void SqliteSettingsStore::Write(const std::string& key, const MemorySettingsStore::Value& value) {
    if (m_values.Holds(key, value)) {
        return;
    }
    KeepCopyIfReplacingUnusable(m_unusableOnDisk.contains(key));
    m_values.Put(key, value);
    m_unusableOnDisk.erase(key);
    m_asFound.erase(key);
    if (m_writer) {
        m_writer->Put(key, value);
        ReportWriterNews();
    }
}

void SqliteSettingsStore::KeepCopyIfReplacingUnusable(bool replacing) {
    if (!replacing || m_keptCopyAsked || !m_writer) {
        return;
    }
    m_keptCopyAsked = true;
    m_writer->KeepCopyBeforeNextChange("the unusable values of " + JoinKeys(m_unusableOnDisk));
}

void SqliteSettingsStore::ReportWriterNews() {
    for (std::string& line : m_writer->TakeReports()) {
        Report(std::move(line));
    }
}

std::filesystem::path SqliteSettingsStore::DefaultPath() {
    const std::filesystem::path relative = std::filesystem::path("kerbside") / "settings.sqlite3";
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / relative;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && std::filesystem::path(home).is_absolute()) {
        return std::filesystem::path(home) / ".local" / "share" / relative;
    }
    return {}; // nowhere of the player's own: never the folder the game happened to start in
}

bool SqliteSettingsStore::IsFileOrAbsent(const std::filesystem::path& path, std::string& why) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found ||
        status.type() == std::filesystem::file_type::regular) {
        return true;
    }
    why = error ? error.message() : "not a regular file";
    return false;
}

void SqliteSettingsStore::Open() {
    if (m_path.empty()) {
        Report("neither HOME nor XDG_DATA_HOME names a folder for the progress; it is kept in memory only");
        return;
    }
    std::error_code error;
    if (std::string why; !IsFileOrAbsent(m_path, why)) {
        Report("cannot keep progress in " + m_path.string() + " (" + why +
               "); progress is kept in memory only");
        return;
    }
    if (m_path.has_parent_path()) {
        std::filesystem::create_directories(m_path.parent_path(), error);
    }
    if (error) {
        Report("cannot create the folder of " + m_path.string() + " (" + error.message() +
               "); progress is kept in memory only");
        return;
    }
    m_lock = std::make_unique<SessionLock>(m_path);
    if (m_lock->outcome() == SessionLock::Outcome::HeldByAnother) {
        ReadWithoutSaving();
        return;
    }
    if (m_lock->outcome() == SessionLock::Outcome::Unavailable) {
        Report("cannot lock " + m_path.string() + " (" + m_lock->error() +
               "); nothing keeps a second game from writing it");
    }
    const OpenResult opened = OpenAndLoad();
    switch (opened.outcome) {
    case OpenOutcome::Opened:
        if (!m_unusableOnDisk.empty()) {
            Report("ignored the unusable values of " + JoinKeys(m_unusableOnDisk) + " in " + m_path.string() +
                   "; they read as their defaults, and the file is copied aside before the first of them is "
                   "replaced");
        }
        m_writer = std::make_unique<SettingsFileWriter>(std::exchange(m_db, nullptr), m_path,
                                                        m_timing.writeInterval);
        return;
    case OpenOutcome::Unavailable:
        CloseAndForget();
        Report("cannot open " + m_path.string() + " (" + opened.reason +
               "); progress is kept in memory only");
        return;
    case OpenOutcome::Damaged:
        StartOverBesideDamagedFile(opened.reason);
        return;
    case OpenOutcome::Unwritable:
        StartOverBesideUnwritableFile(opened.reason);
        return;
    }
}

// Another game writes the file: its progress is read once, and nothing of this game reaches the file,
// so neither game loses what the other saved. A damaged file is left for the game that holds it.
void SqliteSettingsStore::ReadWithoutSaving() {
    m_inUseByAnotherGame = true;
    bool read = sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (read) {
        sqlite3_busy_timeout(m_db, static_cast<int>(m_timing.lockWait.count()));
        bool hasTable = false;
        read = FindSettingsTable(hasTable).outcome == OpenOutcome::Opened &&
               (!hasTable || LoadValues().outcome == OpenOutcome::Opened);
    }
    if (read) {
        Close();
    } else {
        CloseAndForget();
    }
    Report(m_path.string() + " is in use by another game; this one " +
           (read ? "plays on from the progress saved there" : "plays from defaults") + " and saves nothing");
}

// The file is nothing we can read: keep it for whoever wants to look into it, and play on from a
// fresh one.
void SqliteSettingsStore::StartOverBesideDamagedFile(const std::string& damage) {
    CloseAndForget();
    StartOverBeside(m_path.string() + " is not a readable settings file (" + damage + ")", "defaults");
}

// The file reads but takes no write: kept aside like a damaged one, and what it held goes on in a
// fresh file, so the progress of this run is saved.
void SqliteSettingsStore::StartOverBesideUnwritableFile(const std::string& refusal) {
    Close();
    const std::map<std::string, MemorySettingsStore::Value> readable = m_values.Values();
    const auto asFound = m_asFound;
    m_values.DeleteAll();
    m_asFound.clear();
    m_unusableOnDisk.clear();
    StartOverBeside(m_path.string() + " reads but cannot be written (" + refusal + ")",
                    "its readable values");
    // Played from memory if no fresh file could be had, saved in the fresh one otherwise.
    for (const auto& [key, value] : readable) {
        Write(key, value);
    }
    m_asFound = asFound;
}

void SqliteSettingsStore::StartOverBeside(const std::string& problem, const char* startsFrom) {
    std::filesystem::path keptAs;
    std::string moved;
    if (!MoveDamagedAside(keptAs, moved)) {
        Report(problem + " and could not be moved aside (" + moved +
               "); left it untouched, progress is kept in memory only");
        return;
    }
    const std::string movedTo = "; moved it to " + moved;
    // The lock went aside with the old file: the fresh one is locked before it is written.
    m_lock = std::make_unique<SessionLock>(m_path);
    if (m_lock->outcome() == SessionLock::Outcome::HeldByAnother) {
        Report(problem + movedTo);
        ReadWithoutSaving();
        return;
    }
    const OpenResult fresh = OpenAndLoad();
    if (fresh.outcome != OpenOutcome::Opened) {
        CloseAndForget();
        Report(problem + movedTo + ", but a fresh file cannot be opened (" + fresh.reason +
               "); progress is kept in memory only");
        return;
    }
    m_writer =
        std::make_unique<SettingsFileWriter>(std::exchange(m_db, nullptr), m_path, m_timing.writeInterval);
    Report(problem + movedTo + " and started from " + startsFrom);
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::OpenAndLoad() {
    const int opened =
        sqlite3_open_v2(m_path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK) {
        return FailWith(opened, OpenOutcome::Unavailable);
    }
    // Another program may hold the file a moment (a backup, an editor): wait for it rather than
    // play a whole session without saving.
    sqlite3_busy_timeout(m_db, static_cast<int>(m_timing.lockWait.count()));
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
    // Still before anything is changed: a file that takes no write is kept aside as it was.
    if (hasTable) {
        if (OpenResult tried = TryWrites(); tried.outcome != OpenOutcome::Opened) {
            return tried;
        }
    }
    // A read-only file can refuse the journal change and still be read, so only damage stops here.
    for (const char* setup : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
        if (!Execute(m_db, setup) && IsDamage(sqlite3_errcode(m_db))) {
            return FailWith(sqlite3_errcode(m_db), OpenOutcome::Damaged);
        }
    }
    if (!hasTable && !Execute(m_db, "CREATE TABLE kv(k TEXT PRIMARY KEY, v) WITHOUT ROWID")) {
        return FailWith(sqlite3_errcode(m_db), OpenOutcome::Unavailable);
    }
    KeepJournalOnClose(false);
    return {};
}

// A file can read well and refuse every write the game makes: a column of its own that must be
// filled, a trigger that aborts, a view or a table without its key in the table's place. The writes
// are tried (a new key, a change of it, a real, a delete) and all taken back. Only a refusal of the
// file's make-up counts: a lock or a full disk is waited out by the writer.
SqliteSettingsStore::OpenResult SqliteSettingsStore::TryWrites() {
    // Not worth a wait: a file another program is writing is left to the writer's own tries.
    sqlite3_busy_timeout(m_db, 0);
    const bool began = Execute(m_db, "BEGIN IMMEDIATE");
    sqlite3_busy_timeout(m_db, static_cast<int>(m_timing.lockWait.count()));
    if (!began) {
        return {};
    }
    static constexpr char kTriedKey[] = "kerbside: a write tried at start-up";
    const auto tryUpsert = [&](auto value) {
        Statement upsert = Prepare(m_db, kUpsertSettingSql);
        if (!upsert) {
            return false;
        }
        sqlite3_bind_text(upsert.get(), 1, kTriedKey, -1, SQLITE_STATIC);
        if constexpr (std::is_same_v<decltype(value), int>) {
            sqlite3_bind_int(upsert.get(), 2, value);
        } else {
            sqlite3_bind_double(upsert.get(), 2, value);
        }
        return sqlite3_step(upsert.get()) == SQLITE_DONE;
    };
    const auto tryDelete = [&] {
        Statement remove = Prepare(m_db, kDeleteSettingSql);
        if (!remove) {
            return false;
        }
        sqlite3_bind_text(remove.get(), 1, kTriedKey, -1, SQLITE_STATIC);
        return sqlite3_step(remove.get()) == SQLITE_DONE;
    };
    const bool written = tryUpsert(1) && tryUpsert(2) && tryUpsert(0.5) && tryDelete();
    const int code = sqlite3_errcode(m_db);
    const std::string message = sqlite3_errmsg(m_db);
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (written) {
        return {};
    }
    if (IsDamage(code)) {
        return {OpenOutcome::Damaged, message};
    }
    const int primary = code & 0xff;
    const bool refusedByMakeUp = primary == SQLITE_ERROR || primary == SQLITE_CONSTRAINT ||
                                 primary == SQLITE_MISMATCH || primary == SQLITE_AUTH;
    return refusedByMakeUp ? OpenResult{OpenOutcome::Unwritable, message} : OpenResult{};
}

void SqliteSettingsStore::KeepJournalOnClose(bool keep) {
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keep ? 1 : 0, nullptr);
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::FailWith(int code, OpenOutcome outcomeUnlessDamage) {
    const char* message = m_db != nullptr ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    return {IsDamage(code) ? OpenOutcome::Damaged : outcomeUnlessDamage, message};
}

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
        const std::string key(text != nullptr ? text : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)));
        if (std::optional<MemorySettingsStore::Value> value = UsableValue(rows.get(), 1)) {
            m_values.Put(key, *value);
            m_asFound[key] = ExactlyAsOtherType(rows.get(), 1);
        } else {
            m_unusableOnDisk.insert(key);
        }
    }
    if (step != SQLITE_DONE) {
        return FailWith(step, OpenOutcome::Unavailable);
    }
    return {};
}

void SqliteSettingsStore::Close() {
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteSettingsStore::CloseAndForget() {
    Close();
    m_values.DeleteAll();
    m_asFound.clear();
    m_unusableOnDisk.clear();
}

// Never over an earlier kept copy: each damaged file gets the next free number. `moved` tells where
// the file and its journal went, or why they could not.
bool SqliteSettingsStore::MoveDamagedAside(std::filesystem::path& keptAs, std::string& moved) {
    keptAs = KeptCopy::NextFree(m_path, "damaged");
    std::error_code error;
    std::filesystem::rename(m_path, keptAs, error);
    if (error) {
        moved = error.message();
        return false;
    }
    moved = keptAs.string();
    for (const char* journal : KeptCopy::kJournalSuffixes) {
        const std::filesystem::path from = KeptCopy::WithSuffix(m_path, journal);
        if (!std::filesystem::exists(from, error) && !error) {
            continue;
        }
        const std::filesystem::path to = KeptCopy::WithSuffix(keptAs, journal);
        std::filesystem::rename(from, to, error);
        if (error) {
            // A journal left beside a fresh file would be replayed into it.
            moved = from.string() + ": " + error.message();
            return false;
        }
        moved += std::string(", its ") + journal + " to " + to.string();
    }
    return true;
}

} // namespace kerbside
