/*
 * Forwards each keyed call to one of two stores, chosen from the key text alone, so a key's reads,
 * writes and deletes meet in the same store; no value is held here.
 */
#include "services/SplitSettingsStore.hpp"

namespace kerbside {

// Case-sensitive, and the dot counts: "kerbside.volume" is a preference, "kerbsideVolume" is
// progress.
bool SplitSettingsStore::IsPreference(const std::string& key) {
    return key.starts_with(kPreferencePrefix);
}

int SplitSettingsStore::GetInt(const std::string& key, int defaultValue) {
    return StoreOf(key).GetInt(key, defaultValue);
}

float SplitSettingsStore::GetFloat(const std::string& key, float defaultValue) {
    return StoreOf(key).GetFloat(key, defaultValue);
}

void SplitSettingsStore::SetInt(const std::string& key, int value) {
    StoreOf(key).SetInt(key, value);
}

void SplitSettingsStore::SetFloat(const std::string& key, float value) {
    StoreOf(key).SetFloat(key, value);
}

bool SplitSettingsStore::HasKey(const std::string& key) {
    return StoreOf(key).HasKey(key);
}

void SplitSettingsStore::DeleteKey(const std::string& key) {
    StoreOf(key).DeleteKey(key);
}

void SplitSettingsStore::DeleteAll() {
    m_progress.DeleteAll();
}

bool SplitSettingsStore::Flush() {
    // Flushed into a local first, so a failure here doesn't short-circuit the && and leave the
    // preferences unflushed.
    const bool progressSaved = m_progress.Flush();
    return m_preferences.Flush() && progressSaved;
}

void SplitSettingsStore::ReportOutOfRange(const std::string& key, const std::string& why) {
    StoreOf(key).ReportOutOfRange(key, why);
}

} // namespace kerbside
