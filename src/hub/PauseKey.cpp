#include "hub/PauseKey.hpp"

#include "core/Input.hpp"

namespace kerbside {

void PauseKey::Update() {
    if (!Input::GetButtonDown(kKey))
        return;
    // While the pause menu is up the continue button shows and the pause button cannot be pressed.
    if (continueButton && continueButton->CanBePressed())
        continueButton->Press();
    else if (pauseButton && pauseButton->CanBePressed())
        pauseButton->Press();
}

} // namespace kerbside
