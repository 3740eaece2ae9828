#pragma once

#include "core/SettingsStore.hpp"

#include <string>

namespace kerbside {

// The store the game uses when the player's progress and their own preferences live in two files:
// each key goes to the one it belongs to by its name. The game's own keys ("kerbside." and on: the
// language, picture, sound, bindings, control type) are the preferences; every other key is
// progress. Deleting everything deletes the progress only: a player who starts over keeps their
// language and controls. Neither store is owned.
class SplitSettingsStore : public SettingsStore {
  public:
    static constexpr const char* kPreferencePrefix = "kerbside.";

    SplitSettingsStore(SettingsStore& progress, SettingsStore& preferences)
        : m_progress(progress), m_preferences(preferences) {}

    static bool IsPreference(const std::string& key);

    int GetInt(const std::string& key, int defaultValue = 0) override;
    float GetFloat(const std::string& key, float defaultValue = 0.f) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Flush() override;
    void ReportOutOfRange(const std::string& key, const std::string& why) override;

  private:
    SettingsStore& StoreOf(const std::string& key) { return IsPreference(key) ? m_preferences : m_progress; }

    SettingsStore& m_progress;
    SettingsStore& m_preferences;
};

} // namespace kerbside
