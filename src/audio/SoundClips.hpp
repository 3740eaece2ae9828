#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kerbside {

// The game's sounds, made in code at the mixer's sample rate so no audio files are needed:
// "engine" (a hum with harmonics that loops seamlessly; its pitch follows the engine speed),
// "pickup" (a rising chime), "click", "coin", "crash", "scrape" (metal dragged along a wall),
// "countdown" (a beep) and "turnCue" (two soft falling notes as the HUD names the next turn); and
// three loops without a seam: the menu's tune, the snake run's faster one and the city's ambience (a
// distant hum of traffic with birds now and then).
class SoundClips {
  public:
    static constexpr const char* kMenuMusic = "music.menu";
    static constexpr const char* kSnakeMusic = "music.snake";
    static constexpr const char* kCityAmbience = "ambience.city";
    static constexpr const char* kClick = "click";
    static constexpr const char* kCoin = "coin";
    static constexpr const char* kCrash = "crash";
    static constexpr const char* kScrape = "scrape";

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
    int count() const { return static_cast<int>(m_clips.size()); }

  private:
    std::vector<float> Engine() const;
    std::vector<float> Pickup() const;
    std::vector<float> Click() const;
    std::vector<float> Coin() const;
    std::vector<float> Crash() const;
    std::vector<float> Countdown() const;
    std::vector<float> TurnCue() const;
    std::vector<float> Scrape() const;
    std::vector<float> MenuMusic() const;
    std::vector<float> SnakeMusic() const;
    std::vector<float> CityAmbience() const;
    // Adds a plucked note at `start` seconds into a loop of `loop`; what rings past its end wraps
    // round to its start, so the loop plays on without a seam.
    void AddNote(std::vector<float>& loop, double start, double frequency, double seconds, double level,
                 double decay, double attack = 0.004) const;
    std::vector<float> Tone(const float* frequencies, int notes, float noteSeconds, float decay,
                            float length) const;

    int m_sampleRate;
    std::vector<Clip> m_clips;
};

} // namespace kerbside
