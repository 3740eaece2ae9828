#include "platform/PreferredLanguage.hpp"

#include "core/lang/SystemLanguage.hpp"

#include <SDL.h>

#include <cstdlib>

namespace kerbside {

Language PreferredLanguage::OfSystem() {
    // The environment first, read as the C library reads it (SDL's own reading of it skips LC_ALL).
    if (std::optional<Language> fromEnvironment =
            SystemLanguage::FromEnvironment([](const char* name) { return std::getenv(name); }))
        return *fromEnvironment;
    Language preferred = Language::Russian;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language)
            preferred = SystemLanguage::FromLocaleName(locales[0].language);
        SDL_free(locales);
    }
    return preferred;
}

} // namespace kerbside
