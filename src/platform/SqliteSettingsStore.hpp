#pragma once

#include "core/MemorySettingsStore.hpp"
#include "core/SettingsStore.hpp"

#include <filesystem>
#include <map>
#include <set>
#include <string>

struct sqlite3;

namespace kerbside {

// The player's progress on disk: one SQLite file with the table kv(k TEXT PRIMARY KEY, v) WITHOUT
// ROWID, v an INTEGER or a REAL. Values are read from a copy in memory; a write that changes a value
// is its own transaction in a WAL journal with synchronous=FULL, so it is on disk when the call
// returns, and a write of the value a key already holds touches nothing (some rules rewrite a key
// every frame).
//
// Nothing the file holds can stop the game: a file that is not a readable settings database is moved
// aside as "<file>.damaged" (with its -wal and -shm) and play starts from defaults in a fresh file; a
// single unusable value (text, blob, null, a number out of range) reads as its default and the rest
// of the file is kept. A write that fails (disk full, file locked) keeps the value in memory and is
// retried with the next change. Each of these is reported in one line of the log.
class SqliteSettingsStore : public SettingsStore {
public:
    // Opens (or creates, with its parent directories) the file at once and loads it.
    explicit SqliteSettingsStore(std::filesystem::path path);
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

    // $XDG_DATA_HOME/kerbside/settings.sqlite3, or $HOME/.local/share/kerbside/settings.sqlite3 when
    // XDG_DATA_HOME is unset, empty or relative.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& Path() const { return m_path; }
    // Every usable value the store holds now.
    const std::map<std::string, MemorySettingsStore::Value>& Values() const { return m_values.Values(); }
    // False when no file could be opened and progress lives only as long as the process.
    bool IsSaving() const { return m_db != nullptr; }

private:
    enum class OpenOutcome { Opened, Damaged, Unavailable };
    struct OpenResult {
        OpenOutcome outcome = OpenOutcome::Opened;
        std::string reason;
    };

    void Open();
    void StartOverBesideDamagedFile(const std::string& damage);
    OpenResult OpenAndLoad();
    OpenResult FailWith(int code, OpenOutcome outcomeUnlessDamage);
    OpenResult CheckIntegrity();
    OpenResult FindSettingsTable(bool& exists);
    OpenResult LoadValues();
    void KeepJournalOnClose(bool keep);
    void Close();
    // Closes and drops whatever was read: a file that failed half-way gives no half of its values.
    void CloseAndForget();
    bool MoveDamagedAside(std::string& reason);

    void Write(const std::string& key, const MemorySettingsStore::Value& value);
    template <typename DiskWrite> void Persist(const DiskWrite& diskWrite);
    bool Upsert(const std::string& key, const MemorySettingsStore::Value& value);
    bool Remove(const std::string& key);
    bool RemoveAll();
    bool RewriteAll();
    bool Execute(const char* sql);
    // Whether an SQLite call gave the code it should; if not, keeps its message for the report.
    bool Succeeded(int code, int expected);

    std::filesystem::path m_path;
    sqlite3* m_db = nullptr;
    MemorySettingsStore m_values;
    // Keys whose row on disk holds something unusable: a delete must still reach them.
    std::set<std::string> m_unusableOnDisk;
    // A write failed, so the file may lag behind memory until the next successful write.
    bool m_diskBehind = false;
    std::string m_lastError;
};

} // namespace kerbside
