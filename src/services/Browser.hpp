#pragma once

#include <string>

namespace kerbside {

// Opens web pages for the game (the privacy policy). Only https addresses are opened, and only
// through the application's opener, never through a shell; anything else is refused and logged.
class Browser {
  public:
    // Returns whether the address was handed to the browser.
    static bool Open(const std::string& address);
    static bool IsAllowed(const std::string& address);
};

} // namespace kerbside
