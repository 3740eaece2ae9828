/*
 * Checks how a locale name, and the environment variables that may hold one, are turned into a
 * language. Both tests run through tables of cases. FromEnvironment takes its lookup as a
 * function, so the test hands it a map and leaves the process's real environment alone.
 */
#include "core/lang/SystemLanguage.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace kerbside {
namespace {

TEST(SystemLanguageTest, ARussianOrCLocaleGivesRussianAnyOtherEnglish) {
    // The language part has to match whole, in either case: "RU_ru" is Russian, but "rus" and
    // "run" are not, though they begin with ru. An empty name gives Russian here, like C and
    // POSIX.
    const std::pair<const char*, Language> cases[] = {
        {"ru", Language::Russian},          {"ru_RU.UTF-8", Language::Russian},
        {"ru-RU", Language::Russian},       {"ru_UA", Language::Russian},
        {"RU_ru", Language::Russian},       {"ru@latin", Language::Russian},
        {"en_US.UTF-8", Language::English}, {"de_DE", Language::English},
        {"C", Language::Russian},           {"POSIX", Language::Russian},
        {"C.UTF-8", Language::Russian},     {"", Language::Russian},
        {"rus", Language::English},         {"uk_UA", Language::English},
        {"run", Language::English},
    };
    for (auto [locale, language] : cases)
        EXPECT_EQ(SystemLanguage::FromLocaleName(locale), language) << '"' << locale << '"';
}

// As the C library picks the locale of messages: LC_ALL over LC_MESSAGES over LANG; empty ones
// count as not set, and with none set the environment says nothing.
TEST(SystemLanguageTest, TheEnvironmentIsReadInTheCLibrarysOrder) {
    struct Case {
        std::map<std::string, std::string> env;
        std::optional<Language> expected;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{{"LANG", "ru_RU.UTF-8"}}, Language::Russian},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, Language::Russian},
        {{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LC_ALL", "C"}}, Language::Russian},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "ru_RU.UTF-8"}}, Language::Russian},
        {{{"LANG", "ru_RU.UTF-8"}, {"LC_ALL", ""}, {"LC_MESSAGES", ""}}, Language::Russian},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.env)
            shown += name + "=" + value + " ";
        SCOPED_TRACE(shown);
        // A name not in the map gives null and one set to nothing gives an empty string, as getenv
        // does, so both kinds of "not set" are tested. The pointer stays valid because the map
        // outlives the call.
        EXPECT_EQ(SystemLanguage::FromEnvironment([&](const char* name) -> const char* {
                      auto it = c.env.find(name);
                      return it == c.env.end() ? nullptr : it->second.c_str();
                  }),
                  c.expected);
    }
}

} // namespace
} // namespace kerbside
