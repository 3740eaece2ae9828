#pragma once

#include <string>

#include "core/Component.hpp"

namespace kerbside {

// A sound source: the window's mixer plays its clip at its pitch and volume while it is playing,
// its object is active and the listener is not paused. Clips are names of sounds the mixer makes.
class AudioSource : public Component {
  public:
    std::string clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    // 0 = heard the same everywhere, 1 = fully placed in the world.
    float spatialBlend = 0;
    float reverbZoneMix = 1;
    float minDistance = 1;
    float maxDistance = 500;

    void Awake() override;
    void Play();
    void Stop();
    void Pause() { m_paused = true; }
    void UnPause() { m_paused = false; }
    bool isPlaying() const { return m_playing && !m_paused; }
    // How many times Play() has been called: a one-shot clip restarts on each.
    int playCount() const { return m_playCount; }

  private:
    bool m_playing = false;
    bool m_paused = false;
    int m_playCount = 0;
};

} // namespace kerbside
