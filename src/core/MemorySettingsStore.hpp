#pragma once

#include "core/SettingsStore.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace kerbside {

// Settings kept only for the life of the process: the store of tests, of headless runs without a
// file, and the working copy that the file-backed store reads from.
// A key holds either an int or a float; writing a NaN removes the key, because a NaN is no value
// the game could use and must never come back as progress.
class MemorySettingsStore : public SettingsStore {
  public:
    using Value = std::variant<int, float>;

    int GetInt(const std::string& key, int defaultValue = 0) override;
    float GetFloat(const std::string& key, float defaultValue = 0.f) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    // The value a key holds, or nullptr.
    const Value* Find(const std::string& key) const;
    // Whether the key holds exactly this value: same type, and for floats the same bits (so 0 and -0
    // differ), which is what decides whether a rewrite changes anything.
    bool Holds(const std::string& key, const Value& value) const;
    // Stores a value as it stands; a NaN float removes the key.
    void Put(const std::string& key, const Value& value);
    // How many values any memory store (a file store's too) has taken that differ from what it
    // held: a frame that changes a setting saves it, and is no warm frame for the allocation bench.
    static std::uint64_t changesMade();
    const std::map<std::string, Value>& Values() const { return m_values; }

  private:
    std::map<std::string, Value> m_values;
    static inline std::uint64_t s_changes = 0;
};

} // namespace kerbside
