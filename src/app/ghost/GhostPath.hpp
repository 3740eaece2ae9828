#pragma once

#include "core/Vector3.hpp"

#include <cstddef>
#include <vector>

namespace kerbside {

// Where the car was during a snake run, sampled at a fixed rate from the moment it was let go:
// sample k is the pose k / kSampleRate seconds after the release. Poses between samples are
// interpolated; past the last one the car stays where the run ended.
class GhostPath {
  public:
    static constexpr double kSampleRate = 10;

    struct Pose {
        Vector3 position;
        // Rotation about y in degrees, 0 facing +z.
        float heading = 0;
        bool operator==(const Pose&) const = default;
    };

    int score = 0;
    std::vector<Pose> samples;

    bool empty() const { return samples.empty(); }
    double duration() const;
    Pose At(double secondsSinceRelease) const;
    // The pose a share `t` of the way from `a` to `b`, turning the short way round.
    static Pose Between(const Pose& a, const Pose& b, float t);
    // The time at which the path came closest to `position` (the time of the nearest point on the
    // line through the samples). `hint` is the segment found last time: the search starts there
    // and looks a few seconds either way, so a track that doubles back is not confused.
    double TimeNearest(Vector3 position, std::size_t& hint) const;
};

} // namespace kerbside
