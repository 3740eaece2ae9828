#pragma once

#include <functional>
#include <string>

namespace kerbside {

// What the game asks of the application around it: quitting and opening a web address.
class Application {
  public:
    static void Quit();
    static bool quitRequested();
    static void ResetQuit();
    // Opens an address in the browser through the installed opener; without one it only logs.
    static void OpenURL(const std::string& address);
    static void SetUrlOpener(std::function<void(const std::string&)> opener);
};

} // namespace kerbside
