/*
 * Saves settings to an SQLite file from a background thread. Callers merge their changes into
 * m_pending under m_mutex; Run takes the whole batch, writes it with the mutex released, and puts
 * a failed batch back in front of what arrived meanwhile. Flush waits for a round of that loop and
 * Close for its end, both answering from m_behind, which tells whether the last write failed.
 * Messages gather in m_reports until TakeReports empties it.
 */
#include "services/SettingsFileWriter.hpp"

#include "services/ExclusiveFile.hpp"
#include "services/KeptCopy.hpp"

#include <sqlite3.h>

#include "services/SqliteStatement.hpp"

#include <charconv>
#include <memory>
#include <utility>

namespace kerbside {

namespace {

using Statement = SqliteStatement;

Statement Prepare(sqlite3* db, const char* sql) {
    return PrepareSqlite(db, sql);
}

std::string ValueText(const SettingsFileWriter::Value& value) {
    if (const int* integer = std::get_if<int>(&value)) {
        return std::to_string(*integer);
    }
    char text[32];
    // Gives the shortest text that reads back as the same float, so 0.1f is shown as 0.1. No
    // terminator is written, hence the string ends at written.ptr.
    const auto written = std::to_chars(text, text + sizeof text, std::get<float>(value));
    return std::string(text, written.ptr);
}

} // namespace

void SettingsFileWriter::Batch::Merge(Batch&& later) {
    if (later.removeAll) {
        removeAll = true;
        // The later deletion overrides everything here, but values set after it must survive: a=1
        // merged with a deletion and then b=2 leaves the deletion and b=2.
        changes = std::move(later.changes);
    } else {
        for (auto& [key, value] : later.changes) {
            changes[key] = std::move(value);
        }
    }
    // One copy made before both batches serves both requests, so the earlier description stays.
    if (later.keepCopyFirst && !keepCopyFirst) {
        keepCopyFirst = true;
        copyHolds = std::move(later.copyHolds);
    }
}

// m_thread is declared last, so the mutex, the conditions and the batch exist before Run starts
// using them.
SettingsFileWriter::SettingsFileWriter(sqlite3* db, std::filesystem::path path,
                                       std::chrono::milliseconds interval)
    : m_db(db), m_path(std::move(path)), m_interval(interval), m_thread([this] { Run(); }) {}

SettingsFileWriter::~SettingsFileWriter() {
    Close();
}

void SettingsFileWriter::Put(const std::string& key, const Value& value) {
    Change([&](Batch& batch) { batch.changes[key] = value; });
}

void SettingsFileWriter::Remove(const std::string& key) {
    // An empty optional marks a deletion. Erasing the entry instead would forget the change and
    // leave the key's old value in the file.
    Change([&](Batch& batch) { batch.changes[key] = std::nullopt; });
}

void SettingsFileWriter::RemoveAll() {
    Change([](Batch& batch) {
        batch.removeAll = true;
        batch.changes.clear();
    });
}

void SettingsFileWriter::KeepCopyBeforeNextChange(std::string holds) {
    Change([&](Batch& batch) {
        if (!batch.keepCopyFirst) {
            batch.keepCopyFirst = true;
            batch.copyHolds = std::move(holds);
        }
    });
}

void SettingsFileWriter::Change(const std::function<void(Batch&)>& change) {
    {
        std::lock_guard lock(m_mutex);
        // The interval runs from the first change of a batch, so a steady stream of changes cannot
        // put off the write.
        if (m_pending.Empty()) {
            m_pendingSince = std::chrono::steady_clock::now();
        }
        change(m_pending);
    }
    m_wake.notify_one();
}

bool SettingsFileWriter::Flush() {
    std::unique_lock lock(m_mutex);
    // Once closed there is no thread to answer, and waiting would never end.
    if (!m_thread.joinable()) {
        return !m_behind;
    }
    // A round already writing serves earlier tickets only: if it serves 3, this call gets 4 and
    // waits for the next round, which includes its changes.
    const std::uint64_t ticket = ++m_flushesAsked;
    m_wake.notify_one();
    m_served.wait(lock, [&] { return m_flushesServed >= ticket; });
    return !m_behind;
}

bool SettingsFileWriter::Close() {
    // A second call, such as the destructor's after an explicit Close, must neither join nor close
    // again.
    if (!m_thread.joinable()) {
        return !m_behind;
    }
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
    // Only after the join, as the writer uses the connection until its loop ends.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    return !m_behind;
}

std::vector<std::string> SettingsFileWriter::TakeReports() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_reports, {});
}

void SettingsFileWriter::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || FlushAsked() || !m_pending.Empty(); });
        // Changes wait for the interval to gather the ones that follow, unless someone waits for them.
        m_wake.wait_until(lock, m_pendingSince + m_interval, [&] { return m_stopping || FlushAsked(); });
        // Noted before the mutex is released, so a flush asked for during the write is not taken
        // as served by it.
        const std::uint64_t serving = m_flushesAsked;
        const bool stopAskedBeforeWrite = m_stopping;
        Batch batch = std::exchange(m_pending, {});
        if (!batch.Empty()) {
            // Put and the other callers need the mutex, so holding it here would make them wait
            // for the disk.
            lock.unlock();
            std::vector<std::string> reports;
            const bool written = WriteToFile(batch, reports);
            lock.lock();
            m_reports.insert(m_reports.end(), reports.begin(), reports.end());
            if (!written) {
                // Reported on the first failure of a run; m_behind keeps the retries quiet until a
                // write succeeds.
                if (!m_behind) {
                    m_reports.push_back("cannot save to " + m_path.string() + " (" + m_lastError +
                                        "); the values are kept in memory and saving is tried again");
                }
                // The failed batch is older, so the newer changes go on top: a failed a=1 with a
                // later a=2 becomes a=2.
                batch.Merge(std::move(m_pending));
                m_pending = std::move(batch);
                // The old start time has already passed its interval, and keeping it would retry
                // at once in a tight loop.
                m_pendingSince = std::chrono::steady_clock::now();
            }
            m_behind = !written;
        }
        // Counted after a failed write as well: the waiting Flush returns and learns of the
        // failure from m_behind.
        m_flushesServed = serving;
        m_served.notify_all();
        if (!m_stopping) {
            continue;
        }
        // Leaving, the writer still writes what was asked for while it wrote; and a write that began
        // before the game was leaving may have waited only a moment for another program's lock: the
        // last try gets a whole wait.
        if (!m_pending.Empty() && (!m_behind || !stopAskedBeforeWrite)) {
            // A failed write that began before the stop gets one more round; one that began after
            // it ends the loop, so a blocked file cannot hold up the exit forever.
            continue;
        }
        if (!m_pending.Empty()) {
            m_reports.push_back(UnsavedReport());
        }
        return;
    }
}

std::string SettingsFileWriter::UnsavedReport() const {
    std::string lost;
    if (m_pending.removeAll) {
        lost = "the deletion of every value";
    }
    for (const auto& [key, value] : m_pending.changes) {
        lost += lost.empty() ? "" : ", ";
        lost += "\"" + key + "\" " + (value ? "= " + ValueText(*value) : std::string("deleted"));
    }
    // Called with something still pending, so with no deletion and no changes only the request for
    // a copy is left.
    if (lost.empty()) {
        lost = "a copy of the file as it was";
    }
    return "not saved to " + m_path.string() + " (" + m_lastError + "), and lost: " + lost;
}

bool SettingsFileWriter::WriteToFile(Batch& batch, std::vector<std::string>& reports) {
    if (batch.keepCopyFirst) {
        // Comes before BEGIN because SQLite refuses VACUUM inside a transaction.
        if (!KeepCopy(batch, reports)) {
            return false;
        }
        // Cleared in the batch itself, so if the transaction below fails, the retry does not make
        // a second copy.
        batch.keepCopyFirst = false;
    }
    // IMMEDIATE asks for the write lock at once, so another program's lock shows here, before any
    // change is made.
    if (!Execute("BEGIN IMMEDIATE")) {
        return false;
    }
    // The deletion goes first, since the batch's changes were asked for after it.
    bool written = !batch.removeAll || Execute("DELETE FROM kv");
    for (const auto& [key, value] : batch.changes) {
        written = written && (value ? Upsert(key, *value) : Delete(key));
    }
    if (written && Execute("COMMIT")) {
        return true;
    }
    // Not run through Execute, whose failure would overwrite m_lastError and hide why the write
    // failed.
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// A consistent copy of the file as it stands, journal included, in one file of its own.
bool SettingsFileWriter::KeepCopy(const Batch& batch, std::vector<std::string>& reports) {
    // The copy's name is taken first, as a new empty file (which the copy may fill), so nothing
    // planted under it is written through.
    std::filesystem::path copy;
    std::string taken;
    // NextFree only looks, and another program may take the name before it is created, so each
    // attempt looks again. The limit ends the search where no file can be created at all.
    for (int attempt = 0; attempt < 100 && copy.empty(); ++attempt) {
        const std::filesystem::path free = KeptCopy::NextFree(m_path, "kept");
        if (ExclusiveFile::CreateEmpty(free, taken)) {
            copy = free;
        }
    }
    if (copy.empty()) {
        m_lastError = "no copy could be kept before changing it: " + taken;
        return false;
    }
    Statement vacuum = Prepare(m_db, "VACUUM INTO ?1");
    if (vacuum) {
        sqlite3_bind_text(vacuum.get(), 1, copy.c_str(), -1, SQLITE_TRANSIENT);
    }
    if (!vacuum || !Succeeded(sqlite3_step(vacuum.get()), SQLITE_DONE)) {
        m_lastError = "no copy could be kept as " + copy.string() + " before changing it: " + m_lastError;
        std::error_code ignored;
        std::filesystem::remove(copy, ignored); // the next try takes a name of its own again
        return false;
    }
    reports.push_back("kept " + m_path.string() + " as it was, with " + batch.copyHolds + ", in " +
                      copy.string() + " before replacing them");
    return true;
}

bool SettingsFileWriter::Upsert(const std::string& key, const Value& value) {
    Statement upsert = Prepare(m_db, kUpsertSettingSql);
    if (!upsert) {
        // The failed prepare left an error code on the connection, so this records its message and
        // returns false.
        return Succeeded(sqlite3_errcode(m_db), SQLITE_OK);
    }
    sqlite3_bind_text(upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const int* integer = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert.get(), 2, *integer);
    } else {
        // A float widens to a double exactly, so nothing is lost on the way to the file.
        sqlite3_bind_double(upsert.get(), 2, std::get<float>(value));
    }
    return Succeeded(sqlite3_step(upsert.get()), SQLITE_DONE);
}

bool SettingsFileWriter::Delete(const std::string& key) {
    Statement remove = Prepare(m_db, kDeleteSettingSql);
    if (!remove) {
        return Succeeded(sqlite3_errcode(m_db), SQLITE_OK);
    }
    sqlite3_bind_text(remove.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return Succeeded(sqlite3_step(remove.get()), SQLITE_DONE);
}

bool SettingsFileWriter::Execute(const char* sql) {
    return Succeeded(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
}

bool SettingsFileWriter::Succeeded(int code, int expected) {
    if (code == expected) {
        return true;
    }
    // Copied at once, because the next SQLite call on this connection may replace the message.
    m_lastError = sqlite3_errmsg(m_db);
    return false;
}

} // namespace kerbside
