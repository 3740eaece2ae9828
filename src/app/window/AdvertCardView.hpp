#pragma once

#include "app/window/HudLayout.hpp"
#include "app/window/HudText.hpp"

struct ImDrawList;

namespace kerbside {

class HudFonts;

// The full-screen advert card while one is up (AdvertCard): an interstitial shows its close button
// once it may be closed; a rewarded video shows its progress, a skip button while it runs and a close
// button when it has finished. Taps on the card go nowhere else.
class AdvertCardView {
  public:
    void Draw(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout);
    // A pointer let go over the card: closes or skips when it is over the button on show.
    // Returns whether the card took the tap (always, while a card is up).
    static bool Tap(float x, float y, const HudLayout& layout);

    static ScreenRect CloseButton(const HudLayout& layout);
    static ScreenRect SkipButton(const HudLayout& layout);
    static ScreenRect ProgressBar(const HudLayout& layout);

  private:
    void DrawButton(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout, const ScreenRect& r,
                    const char* label, Color fill);

    HudText m_text;
};

} // namespace kerbside
