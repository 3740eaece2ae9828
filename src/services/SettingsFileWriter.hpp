#pragma once

#include "core/MemorySettingsStore.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct sqlite3;

namespace kerbside {

// Writes the changes of the settings file on a thread of its own, so a frame never waits for the disk.
// Changes wait at most one interval and are merged meanwhile (the last value of a key wins, a delete
// of everything drops the changes before it), then go to the file in one transaction, in the order
// they were asked for. A transaction that fails stays in front of the later changes and is tried
// again one interval later. Only the writer thread touches the connection once it is handed over.
class SettingsFileWriter {
  public:
    using Value = MemorySettingsStore::Value;

    // Takes over an open connection to the file at `path`.
    SettingsFileWriter(sqlite3* db, std::filesystem::path path, std::chrono::milliseconds interval);
    // The same as Close.
    ~SettingsFileWriter();
    SettingsFileWriter(const SettingsFileWriter&) = delete;
    SettingsFileWriter& operator=(const SettingsFileWriter&) = delete;

    void Put(const std::string& key, const Value& value);
    void Remove(const std::string& key);
    void RemoveAll();
    // Before the next change reaches the file, the file as it stands is copied aside; `holds` says what
    // the copy keeps, for the report.
    void KeepCopyBeforeNextChange(std::string holds);

    // Waits until every change asked for before the call has been tried; true when the file holds them.
    bool Flush();
    // Writes what is left, stops the thread and closes the connection; true when nothing was lost.
    // A write still blocked by another program's lock is tried once more with the whole lock wait;
    // whatever still cannot be written is named in a report.
    bool Close();
    // One-line reports of what happened on the writer thread, oldest first, for the caller to log.
    std::vector<std::string> TakeReports();

  private:
    // Changes not yet in the file, merged.
    struct Batch {
        bool removeAll = false;
        bool keepCopyFirst = false;
        std::string copyHolds;
        std::map<std::string, std::optional<Value>> changes;

        bool Empty() const { return !removeAll && !keepCopyFirst && changes.empty(); }
        // Adds changes asked for after these.
        void Merge(Batch&& later);
    };

    void Change(const std::function<void(Batch&)>& change);
    void Run();
    bool FlushAsked() const { return m_flushesServed < m_flushesAsked; }
    // What the pending changes would have written, for the report of a game that ends without them.
    std::string UnsavedReport() const;

    // Writer thread only.
    bool WriteToFile(Batch& batch, std::vector<std::string>& reports);
    bool KeepCopy(const Batch& batch, std::vector<std::string>& reports);
    bool Upsert(const std::string& key, const Value& value);
    bool Delete(const std::string& key);
    bool Execute(const char* sql);
    bool Succeeded(int code, int expected);

    sqlite3* m_db;
    const std::filesystem::path m_path;
    const std::chrono::milliseconds m_interval;
    std::string m_lastError; // writer thread only

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_served;
    Batch m_pending;
    std::chrono::steady_clock::time_point m_pendingSince;
    std::uint64_t m_flushesAsked = 0;
    std::uint64_t m_flushesServed = 0;
    bool m_behind = false;
    bool m_stopping = false;
    std::vector<std::string> m_reports;
    std::thread m_thread;
};

} // namespace kerbside
