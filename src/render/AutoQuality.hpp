#pragma once

#include "render/RenderQuality.hpp"

#include <array>

namespace kerbside {

// Holds the frame rate by trading picture for speed: when frames run slow it first draws fewer
// pixels (the render scale), then a smaller shadow map, then a shadow map that follows the car
// less often, then a shorter draw distance; with time to
// spare it gives them back in the opposite order, up to the preset it started from. It judges a
// stretch of frames by the average of all but its slowest fifth, and waits after each step, so the
// odd stall (another program taking the processor, a file being written) changes nothing.
class AutoQuality {
  public:
    explicit AutoQuality(RenderQuality best);

    // Called once a frame with the time of a steady clock, in seconds.
    void Tick(double nowSeconds);
    const RenderQuality& quality() const { return m_quality; }

    static constexpr double kTargetFrame = 1.0 / 60;
    static constexpr float kLowestScale = 0.5f;
    static constexpr float kScaleStep = 0.1f;
    static constexpr int kJudgedFrames = 30;

  private:
    bool Lower();
    bool Raise();

    double Judge();

    RenderQuality m_best, m_quality;
    double m_last = -1;
    std::array<double, kJudgedFrames> m_stretch{};
    int m_frames = 0;
    int m_fastStretches = 0;
};

} // namespace kerbside
