#pragma once

#include "core/Button.hpp"
#include "core/Component.hpp"
#include "core/Image.hpp"
#include "core/Ref.hpp"

namespace kerbside {

// Esc (the gamepad's Start) pauses the play and, in the pause menu, goes back to it: the key
// presses whichever of the two buttons is on screen, exactly as a tap on it would. A second Esc
// while the curtain is still coming down is kept, and goes back to the play as soon as the menu is
// up: a quick "pause, no, go on" is not lost.
class PauseKey : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    static constexpr const char* kKey = "Pause";

    Ref<Button> pauseButton;
    Ref<Button> continueButton;
    // The pause curtain: while it is on screen and the menu not yet up, it is coming down.
    Ref<Image> curtain;

    void Update() override;

  private:
    bool m_goOnWhenUp = false;
};

} // namespace kerbside
