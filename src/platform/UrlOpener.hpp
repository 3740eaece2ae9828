#pragma once

#include <string>

namespace kerbside {

// Hands an address to the system's browser (SDL_OpenURL: no shell involved). The game's Browser
// decides which addresses may get this far.
class UrlOpener {
  public:
    static void Open(const std::string& address);
};

} // namespace kerbside
