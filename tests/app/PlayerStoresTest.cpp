/*
 * Runs PlayerStores on files in a temporary folder to check that saved-game values and preferences
 * end up in separate files, while play reads and writes both through game(). Where a test needs
 * older files it seeds them with SqliteSettingsStore, opens them through OpenFiles, and calls
 * Finish before reading them back. The fixture collects log lines in a vector, because moves and
 * out-of-range values are reported there. OpenCopies covers a replay, which creates no progress
 * file, and the last test checks only how the preferences path is chosen.
 */
#include "app/PlayerStores.hpp"

#include "core/Log.hpp"
#include "services/SqliteSettingsStore.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace kerbside {
namespace {

class PlayerStoresTest : public testing::Test {
  protected:
    void SetUp() override {
        Log::SetSink([this](const std::string& line) { lines.push_back(line); });
    }
    // The sink captures this and writes into lines, so it has to go before the fixture is
    // destroyed; a later log line would otherwise push into a dead vector.
    void TearDown() override { Log::SetSink(nullptr); }

    // Returns the result as well as reporting it: the caller's ASSERT_TRUE ends the test on
    // failure, while the EXPECT here adds the text that OpenFiles left in error.
    bool Open(PlayerStores& stores) {
        std::string error;
        const bool opened = stores.OpenFiles(progress, preferences, true, error);
        EXPECT_TRUE(opened) << error;
        return opened;
    }

    // Declared first because progress and preferences are built from it, and members are
    // initialised in declaration order.
    TempDir dir;
    std::filesystem::path progress = dir / "settings.sqlite3";
    std::filesystem::path preferences = dir / "preferences";
    std::vector<std::string> lines;
};

// An older game kept the preferences with the progress: the first start moves them to their own
// file, once, and the settings file keeps the saved game's keys only.
TEST_F(PlayerStoresTest, PreferencesKeptWithTheProgressMoveToTheirOwnFileOnce) {
    {
        // The block closes the old store before PlayerStores opens the same file. Two of the five
        // keys belong to the saved game and the other three are preferences.
        SqliteSettingsStore old(progress);
        old.SetInt("Coin", 345);
        old.SetFloat("proidDistance", 12.5f);
        old.SetInt("kerbside.settings.language", 1);
        old.SetFloat("kerbside.settings.masterVolume", 0.25f);
        old.SetInt("kerbside.controlType", 2);
    }
    {
        PlayerStores stores;
        ASSERT_TRUE(Open(stores));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("moved 3 preferences"), std::string::npos) << lines[0];
        EXPECT_EQ(stores.game().GetInt("Coin"), 345);
        EXPECT_EQ(stores.game().GetInt("kerbside.settings.language"), 1);
        EXPECT_EQ(stores.game().GetFloat("kerbside.settings.masterVolume"), 0.25f);
        EXPECT_EQ(stores.startValues().size(), 5u) << "a recording starts from both";
        EXPECT_TRUE(stores.Finish());
    }
    {
        SqliteSettingsStore settings(progress);
        EXPECT_EQ(settings.Values().size(), 2u);
        EXPECT_EQ(settings.GetInt("Coin"), 345);
        SqliteSettingsStore own(preferences);
        EXPECT_EQ(own.GetInt("kerbside.settings.language"), 1);
        EXPECT_EQ(own.GetFloat("kerbside.settings.masterVolume"), 0.25f);
        EXPECT_EQ(own.GetInt("kerbside.controlType"), 2);
    }
    lines.clear();
    PlayerStores again;
    ASSERT_TRUE(Open(again));
    EXPECT_TRUE(lines.empty()) << "nothing left to move";
    EXPECT_EQ(again.game().GetInt("kerbside.settings.language"), 1);
}

// A value out of range is said where it was found, and that file is kept as it was before the move
// takes the value out of it.
TEST_F(PlayerStoresTest, AnOutOfRangePreferenceIsSaidAndItsFileKeptBeforeItMoves) {
    {
        SqliteSettingsStore old(progress);
        old.SetInt("Coin", 3);
        old.SetInt("kerbside.settings.quality", -5);
    }
    {
        PlayerStores stores;
        ASSERT_TRUE(Open(stores));
        EXPECT_TRUE(stores.Finish());
    }
    // Counts the lines that contain part. Each message is expected exactly once, and the total of
    // three lines shows that nothing else was logged.
    const auto count = [this](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("\"kerbside.settings.quality\" in " + progress.string() + " holds -5"), 1);
    EXPECT_EQ(count("moved 1 preferences"), 1);
    EXPECT_EQ(count("kept " + progress.string() + " as it was"), 1);
    EXPECT_EQ(lines.size(), 3u);
    // The copy still holds -5, which shows it was made before the move took the key out.
    SqliteSettingsStore kept(dir / "settings.sqlite3.kept-1");
    EXPECT_EQ(kept.GetInt("kerbside.settings.quality"), -5);
    EXPECT_EQ(kept.GetInt("Coin"), 3);
}

// A newer game's own preferences win over what an older game left in the progress.
TEST_F(PlayerStoresTest, APreferenceAlreadyInItsOwnFileIsNotOverwrittenByTheMove) {
    {
        SqliteSettingsStore own(preferences);
        own.SetInt("kerbside.settings.language", 0);
        SqliteSettingsStore old(progress);
        old.SetInt("kerbside.settings.language", 1);
    }
    PlayerStores stores;
    ASSERT_TRUE(Open(stores));
    // The fallback of -1 tells a stored 0 from a missing key, which a fallback of 0 would hide.
    EXPECT_EQ(stores.game().GetInt("kerbside.settings.language", -1), 0);
    EXPECT_TRUE(stores.Finish());
    EXPECT_FALSE(SqliteSettingsStore(progress).HasKey("kerbside.settings.language"));
}

// Settings changed in play reach the file they belong to.
TEST_F(PlayerStoresTest, PlayWritesEachKeyToItsOwnFile) {
    {
        PlayerStores stores;
        ASSERT_TRUE(Open(stores));
        stores.game().SetInt("Coin", 11);
        stores.game().SetInt("kerbside.settings.quality", 2);
        EXPECT_TRUE(stores.Finish());
    }
    SqliteSettingsStore settings(progress);
    SqliteSettingsStore own(preferences);
    EXPECT_EQ(settings.GetInt("Coin"), 11);
    EXPECT_FALSE(settings.HasKey("kerbside.settings.quality"));
    EXPECT_EQ(own.GetInt("kerbside.settings.quality"), 2);
    EXPECT_FALSE(own.HasKey("Coin"));
}

// A replay starts from the recording's store, whose older headers hold the preferences too.
TEST_F(PlayerStoresTest, AReplaysCopiesSplitTheRecordedStore) {
    PlayerStores stores;
    stores.OpenCopies({{"Coin", 40}, {"kerbside.settings.language", 1}});
    EXPECT_EQ(stores.game().GetInt("Coin"), 40);
    EXPECT_EQ(stores.game().GetInt("kerbside.settings.language"), 1);
    // DeleteAll must leave the preferences alone, so language still reads 1. startValues still
    // counts both recorded keys afterwards, since it describes the start and not the current
    // state.
    stores.game().DeleteAll();
    EXPECT_EQ(stores.game().GetInt("kerbside.settings.language"), 1);
    EXPECT_EQ(stores.startValues().size(), 2u);
    EXPECT_EQ(stores.progressFile(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(progress));
}

TEST_F(PlayerStoresTest, APreferencesPathThatIsNoRegularFileIsRefused) {
    // A directory in the way makes the open fail, and the refusal must come without a progress
    // file having been created.
    std::filesystem::create_directory(preferences);
    PlayerStores stores;
    std::string error;
    EXPECT_FALSE(stores.OpenFiles(progress, preferences, true, error));
    EXPECT_NE(error.find("cannot keep preferences in"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(progress));
}

// Sets an environment variable for one test and puts the old one back.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name) {
        // The old value is copied into a string before Set runs, because setenv may overwrite or
        // free what getenv returned. An unset variable leaves m_old empty, and the destructor then
        // unsets it again.
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ~ScopedVariable() { Set(m_old); }

  private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            setenv(m_name, value->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

// A test or a run with a store of its own never touches the player's real preferences.
TEST(PlayerStoresPath, ThePreferencesGoWhereTheOptionsSayOrToTheConfigFolder) {
    // The rows go from strongest to weakest: the preferences option, the store option with
    // .preferences appended, XDG_CONFIG_HOME, then .config under HOME. A relative value such as
    // cfg counts as unset and gives /home/player/.config/kerbside/preferences.
    const struct {
        const char* name;
        std::string preferencesOption, storeOption;
        std::optional<std::string> configHome;
        std::filesystem::path expected;
    } cases[] = {
        {"given", "/tmp/p", "/tmp/s.sqlite3", "/cfg", "/tmp/p"},
        {"beside a given store", "", "/tmp/s.sqlite3", "/cfg", "/tmp/s.sqlite3.preferences"},
        {"config home set", "", "", "/cfg", "/cfg/kerbside/preferences"},
        {"config home unset", "", "", std::nullopt, "/home/player/.config/kerbside/preferences"},
        {"config home relative", "", "", "cfg", "/home/player/.config/kerbside/preferences"},
    };
    ScopedVariable home("HOME", "/home/player");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedVariable configHome("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(PlayerStores::PreferencesPath(c.preferencesOption, c.storeOption), c.expected);
    }
}

} // namespace
} // namespace kerbside
