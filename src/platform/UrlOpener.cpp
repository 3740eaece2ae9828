/*
 * Passes the address to SDL, and logs a failed call as a warning without telling the caller.
 */
#include "platform/UrlOpener.hpp"

#include <SDL.h>

#include "core/Log.hpp"

namespace kerbside {

void UrlOpener::Open(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0)
        Log::Warning(std::string("could not open the browser: ") + SDL_GetError());
}

} // namespace kerbside
