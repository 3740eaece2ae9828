#include "core/Button.hpp"

namespace kerbside {

bool Button::Press() {
    if (!CanBePressed())
        return false;
    // Copy first: the operation may destroy this button or load another scene.
    auto call = onClick;
    call();
    return true;
}

} // namespace kerbside
