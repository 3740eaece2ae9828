#include "app/PlayerStores.hpp"

#include "app/CommandLine.hpp"
#include "core/Log.hpp"
#include "core/MemorySettingsStore.hpp"
#include "platform/PreferredLanguage.hpp"
#include "services/GameSettings.hpp"
#include "services/KeyBindings.hpp"
#include "services/PadBindings.hpp"
#include "services/SqliteSettingsStore.hpp"

#include <cstdlib>
#include <utility>
#include <vector>

namespace kerbside {
namespace {

void PutValue(SettingsStore& store, const std::string& key, const MemorySettingsStore::Value& value) {
    if (const int* integer = std::get_if<int>(&value))
        store.SetInt(key, *integer);
    else
        store.SetFloat(key, std::get<float>(value));
}

bool CheckPath(const std::filesystem::path& path, const char* what, std::string& error) {
    std::string why;
    if (SqliteSettingsStore::IsFileOrAbsent(path, why))
        return true;
    error = std::string("kerbside: cannot keep ") + what + " in " + CommandLine::Quoted(path.string()) +
            " (" + why + ")";
    return false;
}

} // namespace

PlayerStores::PlayerStores() = default;
PlayerStores::~PlayerStores() = default;

void PlayerStores::OpenCopies(const Values& recorded) {
    auto progress = std::make_unique<MemorySettingsStore>();
    auto preferences = std::make_unique<MemorySettingsStore>();
    for (const auto& [key, value] : recorded)
        (SplitSettingsStore::IsPreference(key) ? *preferences : *progress).Put(key, value);
    m_progress = std::move(progress);
    m_preferences = std::move(preferences);
    m_game = std::make_unique<SplitSettingsStore>(*m_progress, *m_preferences);
    m_startValues = recorded;
}

bool PlayerStores::OpenFiles(const std::filesystem::path& progressPath,
                             const std::filesystem::path& preferencesPath, bool refuseShared,
                             std::string& error) {
    if (!CheckPath(progressPath, "progress", error) || !CheckPath(preferencesPath, "preferences", error))
        return false;
    auto progress = std::make_unique<SqliteSettingsStore>(progressPath);
    if (progress->InUseByAnotherGame() && refuseShared) {
        error = "kerbside: " + progress->Path().string() +
                " is in use by another game; a headless run does not play without saving (give it its own "
                "--store)";
        return false;
    }
    m_progressFile = progress.get();
    m_progress = std::move(progress);
    m_preferences = OpenPreferences(preferencesPath, progressPath.empty());
    m_game = std::make_unique<SplitSettingsStore>(*m_progress, *m_preferences);
    MovePreferencesOutOfProgress();
    // A new player meets the game in the language of their system; the choice is theirs after that.
    if (!GameSettings::HasLanguage(*m_game))
        GameSettings::SaveLanguage(*m_game, PreferredLanguage::OfSystem());
    m_startValues = m_progressFile->Values();
    if (m_preferencesFile)
        for (const auto& [key, value] : m_preferencesFile->Values())
            m_startValues[key] = value;
    return true;
}

std::unique_ptr<SettingsStore> PlayerStores::OpenPreferences(const std::filesystem::path& path,
                                                             bool progressInMemory) {
    if (path.empty()) {
        // No folder of the player's own: the preferences last as long as the game, never a file in
        // the folder it started in. With the progress in memory too, its one line says so for both.
        if (!progressInMemory)
            Log::Warning("settings: neither HOME nor XDG_CONFIG_HOME names a folder for the preferences; "
                         "they are kept in memory only");
        return std::make_unique<MemorySettingsStore>();
    }
    auto file = std::make_unique<SqliteSettingsStore>(path);
    m_preferencesFile = file.get();
    return file;
}

// An older game kept the preferences with the progress. They are copied into the preferences file
// (where it has none of its own yet) and, once that holds them, removed from the progress file.
void PlayerStores::MovePreferencesOutOfProgress() {
    if (!m_preferencesFile || !m_progressFile->IsSaving() || !m_preferencesFile->IsSaving())
        return;
    // Read where they are first, so a value out of range is said and the file kept as it was before
    // the move takes the value out of it.
    GameSettings::Load(*m_progressFile);
    KeyBindings::Load(*m_progressFile);
    PadBindings::Load(*m_progressFile);
    std::vector<std::string> moved;
    for (const auto& [key, value] : m_progressFile->Values()) {
        if (!SplitSettingsStore::IsPreference(key))
            continue;
        if (!m_preferencesFile->HasKey(key))
            PutValue(*m_preferencesFile, key, value);
        moved.push_back(key);
    }
    if (moved.empty() || !m_preferencesFile->Flush())
        return;
    for (const std::string& key : moved)
        m_progressFile->DeleteKey(key);
    Log::Line("settings: moved " + std::to_string(moved.size()) + " preferences from " +
              m_progressFile->Path().string() + " to " + m_preferencesFile->Path().string());
}

bool PlayerStores::Finish() {
    bool saved = true;
    for (SqliteSettingsStore* file : {m_progressFile, m_preferencesFile})
        if (file && !file->Finish())
            saved = false;
    return saved;
}

std::filesystem::path PlayerStores::PreferencesPath(const std::string& preferencesOption,
                                                    const std::string& storeOption) {
    if (!preferencesOption.empty())
        return preferencesOption;
    if (!storeOption.empty())
        return storeOption + ".preferences";
    const std::filesystem::path relative = std::filesystem::path("kerbside") / "preferences";
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome != nullptr && std::filesystem::path(configHome).is_absolute())
        return std::filesystem::path(configHome) / relative;
    const char* home = std::getenv("HOME");
    if (home != nullptr && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".config" / relative;
    return {}; // nowhere of the player's own
}

} // namespace kerbside
