#pragma once

#include "core/MemorySettingsStore.hpp"
#include "core/SettingsStore.hpp"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

struct sqlite3;

namespace kerbside {

class SessionLock;
class SettingsFileWriter;

// How long the settings file waits for others.
struct SettingsFileTiming {
    // Another program holding the file's lock is waited for this long before an open or a write gives up.
    std::chrono::milliseconds lockWait{5000};
    // A change reaches the file at most this long after it was made (plus the time of the write).
    std::chrono::milliseconds writeInterval{250};
};

// The player's progress on disk: one SQLite file with the table kv(k TEXT PRIMARY KEY, v) WITHOUT
// ROWID, v an INTEGER or a REAL. Values are read from a copy in memory, so a Set is seen by the next
// Get at once. Writes never wait for the disk: a writer thread takes the changes, merges repeats of a
// key and commits them in order, at most one write interval after they were made, in a WAL journal
// with synchronous=FULL; Flush waits for them (scene changes and the end of the game call it). A write
// of the value a key already holds touches nothing (some rules rewrite a key every frame).
//
// One game at a time: the store holds a lock on "<file>.lock" for its life; a second store on the same
// file reads the progress, but saves nothing (InUseByAnotherGame).
//
// Nothing the file holds can stop the game: a file that is not a readable settings database is moved
// aside as "<file>.damaged-<n>" (with its -wal and -shm) and play starts from defaults in a fresh file;
// a single unusable value (text, blob, null, a number out of range, or a number of the other type that
// does not convert exactly) reads as its default, and the file is copied to "<file>.kept-<n>" before
// the first write replaces such a value. A number of the other type that converts exactly (5000.0 read
// as an int) reads as that number. A write that fails (disk full, file locked) keeps the value in
// memory and is tried again. Each of these is reported in one line of the log.
class SqliteSettingsStore : public SettingsStore {
  public:
    // Opens (or creates, with its parent directories) the file at once and loads it.
    explicit SqliteSettingsStore(std::filesystem::path path, SettingsFileTiming timing = {});
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) override;
    float GetFloat(const std::string& key, float defaultValue = 0.f) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Flush() override;
    void ReportOutOfRange(const std::string& key, const std::string& why) override;

    // Writes what is left and stops saving (the end of the game): false, after a line naming what was
    // lost, when the file could not take the last changes (another program held its lock past the
    // wait, the disk is full). Later changes stay in memory.
    bool Finish();

    // Whether the path can hold a settings file: one that is a regular file (or a link to one) or does
    // not exist yet. A device, a fifo or a folder is none: the store would write beside or through it.
    static bool IsFileOrAbsent(const std::filesystem::path& path, std::string& why);

    // $XDG_DATA_HOME/kerbside/settings.sqlite3, or $HOME/.local/share/kerbside/settings.sqlite3 when
    // XDG_DATA_HOME is unset, empty or relative; an empty path when HOME is no absolute folder either
    // (such a store keeps its values in memory only).
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& Path() const { return m_path; }
    // False when progress lives only as long as the process: no file could be opened, or another
    // game holds it.
    bool IsSaving() const { return m_writer != nullptr; }
    // Another game holds the file: this one reads its progress once and saves nothing.
    bool InUseByAnotherGame() const { return m_inUseByAnotherGame; }
    // Every usable value the store holds now.
    const std::map<std::string, MemorySettingsStore::Value>& Values() const { return m_values.Values(); }

  private:
    enum class OpenOutcome { Opened, Damaged, Unwritable, Unavailable };
    struct OpenResult {
        OpenOutcome outcome = OpenOutcome::Opened;
        std::string reason;
    };

    void Open();
    void ReadWithoutSaving();
    void StartOverBesideDamagedFile(const std::string& damage);
    void StartOverBesideUnwritableFile(const std::string& refusal);
    // Moves the file aside and opens a fresh one; `problem` and `startsFrom` are for the report.
    void StartOverBeside(const std::string& problem, const char* startsFrom);
    OpenResult OpenAndLoad();
    OpenResult FailWith(int code, OpenOutcome outcomeUnlessDamage);
    OpenResult CheckIntegrity();
    OpenResult FindSettingsTable(bool& exists);
    OpenResult LoadValues();
    OpenResult TryWrites();
    void KeepJournalOnClose(bool keep);
    void Close();
    // Closes and drops whatever was read: a file that failed half-way gives no half of its values.
    void CloseAndForget();
    bool MoveDamagedAside(std::filesystem::path& movedTo, std::string& reason);

    template <typename Number> Number ReadAsFound(const std::string& key, Number defaultValue);
    void ReportUnusableReading(const std::string& key, const char* wanted);
    void Write(const std::string& key, const MemorySettingsStore::Value& value);
    // The first change of the session that replaces an unusable value keeps the file as it was.
    void KeepCopyIfReplacingUnusable(bool replacing);
    void ReportWriterNews();

    std::filesystem::path m_path;
    SettingsFileTiming m_timing;
    sqlite3* m_db = nullptr; // until the writer takes it over
    std::unique_ptr<SessionLock> m_lock;
    std::unique_ptr<SettingsFileWriter> m_writer;
    bool m_inUseByAnotherGame = false;
    MemorySettingsStore m_values;
    // Keys still holding what the file held at start-up, with their reading as the other type of
    // number when it converts exactly.
    std::map<std::string, std::optional<MemorySettingsStore::Value>> m_asFound;
    // Keys whose row on disk holds something the game could not use: a delete must still reach them,
    // and the file is copied aside before a write replaces the first of them.
    std::set<std::string> m_unusableOnDisk;
    bool m_keptCopyAsked = false;
    bool m_lostChanges = false;
};

} // namespace kerbside
