#pragma once

#include "core/lang/Language.hpp"

#include <functional>
#include <optional>
#include <string_view>

namespace kerbside {

// The language a new player most likely reads, from the system's locale: Russian for a Russian
// locale ("ru", "ru_RU.UTF-8", "ru-RU"), English for any other or none.
class SystemLanguage {
  public:
    static Language FromLocaleName(std::string_view locale);
    // From the environment as the C library reads it for messages: LC_ALL, then LC_MESSAGES, then
    // LANG, the first one set and not empty; none when none is. `getenv` stands in for the
    // process's own in tests.
    static std::optional<Language> FromEnvironment(const std::function<const char*(const char*)>& getenv);
};

} // namespace kerbside
