#pragma once

#include "effects/CarHit.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kerbside {

class SoundMixer;

// What the game sounds like from frame to frame: a tune in the menu and on the snake run, the
// city's ambience on its streets, a click for a pressed button, a coin jingle as the fare bursts
// out, a crash or a scrape as loud as the knock was hard, and the pad's shake on a crash and on a
// delivery.
class GameSounds {
  public:
    struct Cue {
        std::string clip;
        float volume = 1;
    };
    struct Shake {
        float strength = 0;
        float seconds = 0;
    };
    struct Frame {
        std::string music, ambience;
        std::vector<Cue> cues;
        std::optional<Shake> rumble;
    };

    // Closing speeds (m/s) at which a crash is loudest and the pad shakes hardest.
    static constexpr float kLoudestCrash = 18.f;
    static constexpr float kLoudestScrape = 15.f;
    // One knock sounds once, though the car's colliders report it over a few frames.
    static constexpr float kCrashGap = 0.25f;
    static constexpr float kScrapeGap = 0.3f;

    // This frame's sounds: `presses` counts every button press so far, `hit` is the frame's hardest
    // knock of the car, `coinBursts` the deliveries whose coins burst out, `seconds` the frame's time.
    Frame Choose(int scene, long long presses, const std::optional<CarHit>& hit, int coinBursts,
                 float seconds);
    // Hands the frame to the mixer and the pads.
    static void Play(const Frame& frame, SoundMixer& mixer);

    static std::string MusicFor(int scene);
    static std::string AmbienceFor(int scene);
    // A knock's sound, none for a touch.
    static std::optional<Cue> CueForHit(const CarHit& hit);
    static std::optional<Shake> RumbleForHit(const CarHit& hit);
    static Shake RumbleForDelivery();

  private:
    long long m_presses = -1;
    float m_sinceCrash = kCrashGap, m_sinceScrape = kScrapeGap;
};

} // namespace kerbside
