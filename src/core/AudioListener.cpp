/*
 * Holds the pause flag and the volume as independent globals: pausing keeps the volume, and
 * SetVolume() does not clamp.
 */
#include "core/AudioListener.hpp"

namespace kerbside {
namespace {
bool g_paused = false;
float g_volume = 1;
} // namespace

bool AudioListener::pause() {
    return g_paused;
}
void AudioListener::SetPause(bool paused) {
    g_paused = paused;
}
float AudioListener::volume() {
    return g_volume;
}
void AudioListener::SetVolume(float v) {
    g_volume = v;
}

} // namespace kerbside
