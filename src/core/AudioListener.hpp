#pragma once

namespace kerbside {

// The global audio switch: while paused, no source is heard.
class AudioListener {
  public:
    static bool pause();
    static void SetPause(bool paused);
    static float volume();
    static void SetVolume(float v);
};

} // namespace kerbside
