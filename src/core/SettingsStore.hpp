#pragma once

#include <string>

namespace kerbside {

// The game's one persistent store: named 32-bit ints and floats. A Set is durable when it returns.
// Reading a key that holds the other type, or a value that cannot be used (a NaN), gives the default.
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

    // The store the game uses now (the platform installs it at start-up; tests install their own).
    // Until something is installed, and after Install(nullptr), it is a process-wide memory store,
    // so code that runs without a platform still has somewhere to keep its values.
    // Install does not take ownership: the installed store must outlive its use.
    static SettingsStore& Current();
    static void Install(SettingsStore* store);
};

} // namespace kerbside
