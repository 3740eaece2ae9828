#include "core/lang/SystemLanguage.hpp"

#include <cctype>

namespace kerbside {

Language SystemLanguage::FromLocaleName(std::string_view locale) {
    // The language part ends where the territory, code set or modifier begins.
    const std::size_t end = locale.find_first_of("_-.@");
    const std::string_view code = locale.substr(0, end);
    // The C locale (and an empty name) chooses no language at all: the game then speaks its own,
    // Russian, as it does on a machine nobody set up.
    if (code.empty() || code == "C" || code == "POSIX")
        return Language::Russian;
    const bool russian = code.size() == 2 && std::tolower(static_cast<unsigned char>(code[0])) == 'r' &&
                         std::tolower(static_cast<unsigned char>(code[1])) == 'u';
    return russian ? Language::Russian : Language::English;
}

std::optional<Language>
SystemLanguage::FromEnvironment(const std::function<const char*(const char*)>& getenv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value && *value)
            return FromLocaleName(value);
    }
    return std::nullopt;
}

} // namespace kerbside
