#include "core/lang/Language.hpp"
#include "services/GameSettings.hpp"
#include "services/SqliteSettingsStore.hpp"
#include "support/ProcessRunner.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kerbside {
namespace {

const std::string kExecutable = KERBSIDE_EXECUTABLE;

// Plays two frames of the menu with the system's locale given and returns the language the player's
// preferences hold afterwards (beside the store given, as no --preferences is). The progress file
// holds no preference.
int LanguageAfterAStart(const TempDir& dir, const std::string& locale) {
    const auto store = dir / "s.sqlite3";
    test::ProcessResult r = test::RunProcess(
        kExecutable, {"--headless", "--scene", "0", "--frames", "2", "--store", store.string()},
        {"LC_ALL=" + locale, "LC_MESSAGES=", "LANG=" + locale});
    EXPECT_EQ(r.exitCode, 0) << r.standardError;
    EXPECT_FALSE(SqliteSettingsStore(store).HasKey(GameSettings::Key("language")));
    SqliteSettingsStore preferences(dir / "s.sqlite3.preferences");
    return preferences.GetInt(GameSettings::Key("language"), -1);
}

TEST(FirstStartLanguage, ANewPlayerGetsTheLanguageOfTheirSystem) {
    for (auto [locale, language] : {std::pair{"ru_RU.UTF-8", Language::Russian},
                                    {"en_GB.UTF-8", Language::English},
                                    {"C", Language::Russian}}) {
        SCOPED_TRACE(locale);
        TempDir dir;
        EXPECT_EQ(LanguageAfterAStart(dir, locale), static_cast<int>(language));
    }
}

// Chosen in an older game, which kept it with the progress: it moves to the preferences.
TEST(FirstStartLanguage, AChosenLanguageOutlivesTheSystems) {
    TempDir dir;
    {
        SqliteSettingsStore file(dir / "s.sqlite3");
        GameSettings::SaveLanguage(file, Language::English);
    }
    EXPECT_EQ(LanguageAfterAStart(dir, "ru_RU.UTF-8"), static_cast<int>(Language::English));
}

} // namespace
} // namespace kerbside
