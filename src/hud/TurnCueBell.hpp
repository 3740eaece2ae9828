#pragma once

#include "hud/HudReadout.hpp"

namespace kerbside {

// A short sound as the turn cue comes up, so a driver watching the road hears that a turn is near
// without looking down at the minimap. Once a frame with the HUD's figures.
class TurnCueBell {
  public:
    static constexpr const char* kClip = "turnCue";

    // Whether the cue has just come up: shown now, not shown the frame before.
    bool Rings(const HudReadout& readout);

  private:
    bool m_shown = false;
};

} // namespace kerbside
