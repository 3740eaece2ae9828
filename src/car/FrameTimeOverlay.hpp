#pragma once

#include <string>

#include "core/Component.hpp"

namespace kerbside {

// The frame-time overlay: a box at the top left with the smoothed frame time and rate. The
// average ignores the time scale, so it goes on while the game is paused.
class FrameTimeOverlay : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate | FrameHooks::kOnGUI;
    int targetframerate = 30; // nothing reads it

    void Awake() override {}
    void Update() override;
    void OnGUI() override;

    // The overlay's text for a smoothed frame time in seconds: "{0:0.0} ms ({1:0.} fps)".
    static std::string OverlayText(float frameSeconds);
    static constexpr int kOverlayTextSize = 64;
    // The overlay text written in place (the frame loop makes no string for it).
    static void WriteOverlayText(float frameSeconds, char (&text)[kOverlayTextSize]);
    float smoothedFrameTime() const { return deltatime; }

  private:
    int i = 0; // nothing reads it
    float deltatime = 0;
};

} // namespace kerbside
