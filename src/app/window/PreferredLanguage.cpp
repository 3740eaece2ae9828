/*
 * Asks SDL for the user's first preferred locale and falls back to the environment variables.
 */
#include "app/window/PreferredLanguage.hpp"

#include "core/lang/SystemLanguage.hpp"

#include <SDL.h>

#include <cstdlib>

namespace kerbside {

Language PreferredLanguage::OfSystem() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        const bool any = locales[0].language != nullptr;
        const Language first = any ? SystemLanguage::FromLocaleName(locales[0].language) : Language::English;
        // The locale names live inside the freed block, so the language is worked out before this.
        SDL_free(locales);
        if (any)
            return first;
    }
    return SystemLanguage::FromEnvironment([](const char* name) { return std::getenv(name); });
}

} // namespace kerbside
