#pragma once

#include "app/ghost/GhostPath.hpp"

#include <cstddef>

namespace kerbside {

// Turns the car's pose of every frame into the ghost's evenly timed samples: a sample whose
// moment falls between two frames is interpolated between them, so the path does not depend on
// the frame rate it was driven at.
class GhostRecorder {
  public:
    // The pose at the release, the path's first sample.
    void Begin(const GhostPath::Pose& atRelease);
    // The pose `secondsSinceRelease` after the release (frames come in order).
    void Add(double secondsSinceRelease, const GhostPath::Pose& pose);
    bool recording() const { return m_recording; }
    // The path so far, with the run's score; recording stops.
    GhostPath Finish(int score);

  private:
    static constexpr std::size_t kRoomForSeconds = 600;

    GhostPath m_path;
    GhostPath::Pose m_last;
    double m_lastSeconds = 0;
    bool m_recording = false;
};

} // namespace kerbside
