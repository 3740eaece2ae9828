#pragma once

#include "hud/HudLayout.hpp"
#include "hud/HudText.hpp"

#include <optional>
#include <string>

struct ImDrawList;

namespace kerbside {

class HudFonts;

// The full-screen advert card while one is up (AdvertCard): an interstitial shows its close button
// once it may be closed; a rewarded video shows its progress, a skip button while it runs and a close
// button when it has finished. Taps on the card go nowhere else.
class AdvertCardView {
  public:
    void Draw(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout);
    // A pointer that went down at (downX, downY) let go over the card at (x, y): closes or skips
    // when both are over the button on show (a finger sliding onto it presses nothing).
    // Returns whether the card took the tap (always, while a card is up).
    static bool Tap(float downX, float downY, float x, float y, const HudLayout& layout);

    // The one button the card shows now (close, or skip while a video runs), if any.
    static std::optional<ScreenRect> ShownButton(const HudLayout& layout);
    // Presses that button, as a tap on it would; returns whether there was one.
    static bool PressShownButton();
    static ScreenRect CloseButton(const HudLayout& layout);
    static ScreenRect SkipButton(const HudLayout& layout);
    static ScreenRect ProgressBar(const HudLayout& layout);
    // Where the card's words go, and their sizes in reference pixels: the small "advert" in the
    // corner, the title, the line over the progress bar, the wait before the close button and the
    // buttons' labels.
    static ScreenRect CornerLabel(const HudLayout& layout);
    static ScreenRect Title(const HudLayout& layout);
    static ScreenRect Caption(const HudLayout& layout);
    static constexpr float kCornerPixels = 34, kTitlePixels = 76, kCaptionPixels = 38, kCountdownPixels = 34,
                           kButtonPixels = 42;

  private:
    void DrawButton(ImDrawList& list, const HudFonts& fonts, const HudLayout& layout, const ScreenRect& r,
                    const char* label, Color fill);

    HudText m_text;
    std::string m_countdown; // the wait before the close button, written over each frame
};

} // namespace kerbside
