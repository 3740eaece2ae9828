#pragma once

#include <string>

namespace kerbside {

// The game's one persistent store: named 32-bit ints and floats. A Set is seen by the next Get at once;
// a store on disk may write it a moment later (Flush waits for that).
// Reading a key that holds the other type, or a value that cannot be used (a NaN), gives the default;
// only a number a file held at start-up may read as the other type, when it converts exactly.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.f) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Waits until every change made so far has been tried on disk (a scene change and the end of the
    // game call it); false when the disk lags behind because a write failed. Memory has nothing to wait for.
    virtual bool Flush() { return true; }
    // A reader found the key's value out of the range it can use (`why` says which) and takes its
    // default instead: a store on disk says so once and keeps a copy of the file before the value
    // is replaced. Memory has nothing to keep.
    virtual void ReportOutOfRange(const std::string& key, const std::string& why) {
        static_cast<void>(key);
        static_cast<void>(why);
    }

    // The store the game uses now (the platform installs it at start-up; tests install their own).
    // Until something is installed, and after Install(nullptr), it is a process-wide memory store,
    // so code that runs without a platform still has somewhere to keep its values.
    // Install does not take ownership: the installed store must outlive its use.
    static SettingsStore& Current();
    static void Install(SettingsStore* store);
};

} // namespace kerbside
