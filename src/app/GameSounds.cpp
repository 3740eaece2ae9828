/*
 * Turns one frame's game state into sounds and pad shake in two steps. Choose() decides from the
 * scene, the press count, the hit and the coin bursts, and keeps the last press count and the time
 * since the last crash and scrape between calls. Play() keeps nothing and passes the resulting
 * frame to the mixer and the pads. Choose() therefore has to run once per frame, with that frame's
 * time, for its gaps to hold.
 */
#include "app/GameSounds.hpp"

#include "audio/SoundClips.hpp"
#include "audio/SoundMixer.hpp"
#include "effects/HitFeedback.hpp"
#include "hub/SceneNumbers.hpp"
#include "input/PadRumble.hpp"

#include <algorithm>

namespace kerbside {
namespace {

// 0 at `from`, 1 at `to` and beyond.
float Share(float value, float from, float to) {
    // `to` must differ from `from`, or this divides by zero.
    return std::clamp((value - from) / (to - from), 0.f, 1.f);
}

} // namespace

std::string GameSounds::MusicFor(int scene) {
    if (scene == SceneNumbers::kMenu)
        return SoundClips::kMenuMusic;
    if (scene >= SceneNumbers::kFirstSnake && scene <= SceneNumbers::kLastSnake)
        return SoundClips::kSnakeMusic;
    return {}; // the city is heard through its ambience and the engine
}

std::string GameSounds::AmbienceFor(int scene) {
    return SceneNumbers::IsCity(scene) ? SoundClips::kCityAmbience : std::string();
}

// Closing speed is tested first, so a hit that is both hard and sliding is a crash. Volume rises
// linearly: halfway between kKnockSpeed and kLoudestCrash it is 0.3 + 0.7 * 0.5 = 0.65.
std::optional<GameSounds::Cue> GameSounds::CueForHit(const CarHit& hit) {
    if (hit.closingSpeed >= HitFeedback::kKnockSpeed)
        return Cue{SoundClips::kCrash,
                   0.3f + 0.7f * Share(hit.closingSpeed, HitFeedback::kKnockSpeed, kLoudestCrash)};
    if (hit.slidingSpeed >= HitFeedback::kScrapeSpeed)
        return Cue{SoundClips::kScrape,
                   0.25f + 0.75f * Share(hit.slidingSpeed, HitFeedback::kScrapeSpeed, kLoudestScrape)};
    return std::nullopt;
}

std::optional<GameSounds::Shake> GameSounds::RumbleForHit(const CarHit& hit) {
    if (hit.closingSpeed < HitFeedback::kKnockSpeed)
        return std::nullopt;
    const float hard = Share(hit.closingSpeed, HitFeedback::kKnockSpeed, kLoudestCrash);
    return Shake{0.25f + 0.75f * hard, 0.15f + 0.35f * hard};
}

GameSounds::Shake GameSounds::RumbleForDelivery() {
    return {0.35f, 0.25f};
}

GameSounds::Frame GameSounds::Choose(int scene, long long presses, const std::optional<CarHit>& hit,
                                     int coinBursts, float seconds) {
    Frame frame;
    frame.music = MusicFor(scene);
    frame.ambience = AmbienceFor(scene);
    // Several presses in one frame are one click; the presses before the first frame are none.
    if (m_presses >= 0 && presses > m_presses)
        frame.cues.push_back({SoundClips::kClick, 0.8f});
    m_presses = presses;

    // Both timers start at their gap, so the first knock sounds at once. With 0.1 s frames, a
    // crash 0.2 s after the last one stays silent and one 0.3 s after it sounds.
    m_sinceCrash += std::max(seconds, 0.f);
    m_sinceScrape += std::max(seconds, 0.f);
    if (hit) {
        std::optional<Cue> cue = CueForHit(*hit);
        float& since = cue && cue->clip == SoundClips::kCrash ? m_sinceCrash : m_sinceScrape;
        const float gap = cue && cue->clip == SoundClips::kCrash ? kCrashGap : kScrapeGap;
        if (cue && since >= gap) {
            frame.cues.push_back(*cue);
            since = 0;
            // Empty for a scrape, whose closing speed is below kKnockSpeed.
            frame.rumble = RumbleForHit(*hit);
        }
    }
    if (coinBursts > 0) {
        frame.cues.push_back({SoundClips::kCoin, 1.f});
        // The stronger shake wins whole, strength and length together: a crash at 0.25 gives way
        // to the delivery's 0.35.
        if (!frame.rumble || frame.rumble->strength < RumbleForDelivery().strength)
            frame.rumble = RumbleForDelivery();
    }
    return frame;
}

void GameSounds::Play(const Frame& frame, SoundMixer& mixer) {
    mixer.SetMusic(frame.music);
    mixer.SetAmbience(frame.ambience);
    for (const Cue& cue : frame.cues)
        mixer.PlayCue(cue.clip, cue.volume);
    if (frame.rumble)
        PadRumble::Rumble(frame.rumble->strength, frame.rumble->seconds);
}

} // namespace kerbside
