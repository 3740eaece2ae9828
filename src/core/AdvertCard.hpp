#pragma once

#include <functional>
#include <string>

namespace kerbside {

// The full-screen advert card on show, if any. The local advert services put it up; the window
// draws it (or, headless, the autopilot reacts to it) and reports the player's choice back.
// While a card is up the world does not advance, as on a phone where the game sits behind it.
class AdvertCard {
  public:
    enum class Kind { None, Interstitial, RewardedVideo };
    struct State {
        Kind kind = Kind::None;
        std::string title;
        double shownSeconds = 0;       // real time the card has been up
        double closableAfter = 2;      // the close button appears after this long
        double videoLength = 0;        // rewarded video: it finishes after this long
        std::function<void()> onClose; // interstitial closed, or video closed after finishing
        std::function<void()> onSkip;  // rewarded video skipped before its end
    };

    static bool showing() { return state().kind != Kind::None; }
    static const State& current() { return state(); }
    static void Show(State card);
    // Advances the card's clock by real time (the frame loop does this while a card is up).
    static void Advance(double realSeconds);
    static bool canClose();
    // For a rewarded video: 0..1 of the video watched.
    static float progress();
    // The player closes the card (only once it may be closed); runs its handler after taking it down.
    static bool Close();
    // The player skips a rewarded video before its end.
    static bool Skip();
    static void Clear() { state() = State{}; }

  private:
    static State& state();
};

} // namespace kerbside
