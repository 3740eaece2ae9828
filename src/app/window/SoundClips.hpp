#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kerbside {

// The game's sounds, made in code at the mixer's sample rate so no audio files are needed:
// "engine" (a hum with harmonics that loops seamlessly; its pitch follows the engine speed),
// "pickup" (a rising chime), "click", "coin", "crash", "countdown" (a beep) and "turnCue" (two
// soft falling notes as the HUD names the next turn).
class SoundClips {
  public:
    struct Clip {
        std::string name;
        std::vector<float> samples; // mono, −1..1
    };

    explicit SoundClips(int sampleRate);
    // The clip of that name, or nullptr.
    const Clip* Find(std::string_view name) const;
    // Its index (stable while this library lives), or −1.
    int IndexOf(std::string_view name) const;
    const Clip& at(int index) const { return m_clips[static_cast<size_t>(index)]; }
    int sampleRate() const { return m_sampleRate; }

  private:
    std::vector<float> Engine() const;
    std::vector<float> Pickup() const;
    std::vector<float> Click() const;
    std::vector<float> Coin() const;
    std::vector<float> Crash() const;
    std::vector<float> Countdown() const;
    std::vector<float> TurnCue() const;
    std::vector<float> Tone(const float* frequencies, int notes, float noteSeconds, float decay,
                            float length) const;

    int m_sampleRate;
    std::vector<Clip> m_clips;
};

} // namespace kerbside
