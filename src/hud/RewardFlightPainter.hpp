#pragma once

#include "hud/HudLayout.hpp"
#include "hud/HudText.hpp"

struct ImDrawList;

namespace kerbside {

class FeedbackEffects;
class HudFonts;

// Draws the fares flying into the balance (the figure with a coin beside it) and the flash of the
// balance label as one lands.
class RewardFlightPainter {
  public:
    void Draw(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout,
              const FeedbackEffects& effects, const ScreenRect& balance);

  private:
    HudText m_text;
};

} // namespace kerbside
