#include "core/Button.hpp"

namespace kerbside {
namespace {

long long g_presses = 0;

} // namespace

long long Button::pressCount() {
    return g_presses;
}

bool Button::Press() {
    if (!CanBePressed())
        return false;
    // Copy first: the operation may destroy this button or load another scene.
    auto call = onClick;
    ++g_presses;
    call();
    return true;
}

} // namespace kerbside
