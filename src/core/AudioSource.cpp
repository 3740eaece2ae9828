/*
 * Tracks playback state only: Play() also lifts a pause, while Stop() leaves the pause flag alone.
 */
#include "core/AudioSource.hpp"

namespace kerbside {

void AudioSource::Awake() {
    if (playOnAwake)
        Play();
}

void AudioSource::Play() {
    m_playing = true;
    m_paused = false;
    ++m_playCount;
}

void AudioSource::Stop() {
    m_playing = false;
}

} // namespace kerbside
