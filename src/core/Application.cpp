/*
 * Keeps a quit request and the installed address opener in one function-local static. Quit() ends
 * nothing itself: it raises a flag that stays up until ResetQuit(), for a caller to poll.
 * Installing an empty opener brings back the logging.
 */
#include "core/Application.hpp"

#include "core/Log.hpp"

namespace kerbside {
namespace {

struct AppState {
    bool quit = false;
    std::function<void(const std::string&)> opener;
};

AppState& State() {
    static AppState s;
    return s;
}

} // namespace

void Application::Quit() {
    State().quit = true;
}
bool Application::quitRequested() {
    return State().quit;
}
void Application::ResetQuit() {
    State().quit = false;
}

void Application::OpenURL(const std::string& address) {
    if (State().opener)
        State().opener(address);
    else
        Log::Line("no browser here to open " + address);
}

void Application::SetUrlOpener(std::function<void(const std::string&)> opener) {
    State().opener = std::move(opener);
}

} // namespace kerbside
