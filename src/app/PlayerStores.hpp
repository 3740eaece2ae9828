#pragma once

#include "core/MemorySettingsStore.hpp"
#include "services/SplitSettingsStore.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace kerbside {

class SqliteSettingsStore;

// The two files of a player: progress (the settings store, which holds the game's saved keys and
// nothing else) and the player's own preferences (language, picture, sound, bindings, control
// type), with the one store the game reads and writes over both. Preferences an older game kept in
// the settings store move to their own file once, the first time both files can be written.
class PlayerStores {
  public:
    using Values = std::map<std::string, MemorySettingsStore::Value>;

    PlayerStores();
    ~PlayerStores();
    PlayerStores(const PlayerStores&) = delete;
    PlayerStores& operator=(const PlayerStores&) = delete;

    // A replay's: copies in memory of what the recording started with, the game's own keys as
    // preferences and the rest as progress.
    void OpenCopies(const Values& recorded);
    // The player's files. Refused (false, with one line in `error`) when either path is no regular
    // file, or when another game holds the progress and `refuseShared` is set.
    bool OpenFiles(const std::filesystem::path& progress, const std::filesystem::path& preferences,
                   bool refuseShared, std::string& error);

    // What the game reads and writes.
    SettingsStore& game() { return *m_game; }
    // The progress file, when the stores are the player's files.
    SqliteSettingsStore* progressFile() const { return m_progressFile; }
    // Both stores' values when they were opened, as one set (a recording starts from it).
    const Values& startValues() const { return m_startValues; }
    // Writes what is left of both; false when a file could not take its last changes.
    bool Finish();

    // The preferences of `--preferences`, else beside a given `--store` ("<store>.preferences", so a
    // test's or a second player's store brings its own), else $XDG_CONFIG_HOME/kerbside/preferences
    // ($HOME/.config/... when XDG_CONFIG_HOME is unset, empty or relative).
    static std::filesystem::path PreferencesPath(const std::string& preferencesOption,
                                                 const std::string& storeOption);

  private:
    // The preferences file, or memory alone when the player has no folder for it.
    std::unique_ptr<SettingsStore> OpenPreferences(const std::filesystem::path& path, bool progressInMemory);
    void MovePreferencesOutOfProgress();

    std::unique_ptr<SettingsStore> m_progress;
    std::unique_ptr<SettingsStore> m_preferences;
    std::unique_ptr<SplitSettingsStore> m_game;
    SqliteSettingsStore* m_progressFile = nullptr;
    SqliteSettingsStore* m_preferencesFile = nullptr;
    Values m_startValues;
};

} // namespace kerbside
