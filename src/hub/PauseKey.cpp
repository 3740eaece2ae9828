#include "hub/PauseKey.hpp"

#include "core/Input.hpp"

namespace kerbside {

void PauseKey::Update() {
    const bool canGoOn = continueButton && continueButton->CanBePressed();
    if (m_goOnWhenUp && canGoOn) {
        m_goOnWhenUp = false;
        continueButton->Press();
        return;
    }
    if (!Input::GetButtonDown(kKey))
        return;
    // While the pause menu is up the continue button shows and the pause button cannot be pressed;
    // while the curtain comes down neither can.
    const bool curtainComingDown = curtain && curtain->gameObject().activeInHierarchy();
    if (canGoOn)
        continueButton->Press();
    else if (pauseButton && pauseButton->CanBePressed())
        pauseButton->Press();
    else if (curtainComingDown)
        m_goOnWhenUp = !m_goOnWhenUp;
}

} // namespace kerbside
