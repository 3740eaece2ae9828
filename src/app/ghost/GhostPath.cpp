/*
 * Converts between time and place along a recorded run. At goes from seconds to a pose by blending
 * the two samples around that moment; TimeNearest goes the other way, projecting a position onto
 * the segments near the last match. Both rely on the samples being evenly spaced at kSampleRate.
 */
#include "app/ghost/GhostPath.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kerbside {
namespace {

// How far either side of the last match the nearest point is looked for.
constexpr std::size_t kSearchSegments = 60;

// From 350 to 10 the raw turn is -340, which becomes +20, so halfway gives 360. The result is not
// wrapped back into 0 to 360.
float LerpHeading(float from, float to, float t) {
    float turn = std::fmod(to - from, 360.f);
    if (turn > 180)
        turn -= 360;
    if (turn < -180)
        turn += 360;
    return from + turn * t;
}

} // namespace

double GhostPath::duration() const {
    // The time lies between samples: 11 of them span 10 / 10 = 1 second.
    return samples.empty() ? 0 : static_cast<double>(samples.size() - 1) / kSampleRate;
}

GhostPath::Pose GhostPath::At(double secondsSinceRelease) const {
    if (samples.empty())
        return {};
    // At 0.25 s this is 2.5, halfway between samples 2 and 3. Times before the release give the
    // first sample.
    const double at = std::max(0.0, secondsSinceRelease) * kSampleRate;
    const auto before = static_cast<std::size_t>(at);
    if (before + 1 >= samples.size())
        return samples.back();
    return Between(samples[before], samples[before + 1],
                   static_cast<float>(at - static_cast<double>(before)));
}

GhostPath::Pose GhostPath::Between(const Pose& a, const Pose& b, float t) {
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    return {a.position + (b.position - a.position) * t, LerpHeading(a.heading, b.heading, t)};
}

double GhostPath::TimeNearest(Vector3 position, std::size_t& hint) const {
    if (samples.size() < 2) {
        hint = 0;
        return 0;
    }
    const std::size_t segments = samples.size() - 1;
    // The hint may stem from a longer path, so it is brought into range before use. The window is
    // fixed before the loop starts changing the hint.
    hint = std::min(hint, segments - 1);
    const std::size_t first = hint > kSearchSegments ? hint - kSearchSegments : 0;
    const std::size_t last = std::min(segments - 1, hint + kSearchSegments);
    double bestTime = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = first; i <= last; ++i) {
        const Vector3 a = samples[i].position;
        const Vector3 along = samples[i + 1].position - a;
        const float length2 = Vector3::Dot(along, along);
        // A car standing still leaves a segment of almost no length; dividing by that could give
        // NaN, so its start point is used.
        const float t =
            length2 > 1e-8f ? std::clamp(Vector3::Dot(position - a, along) / length2, 0.f, 1.f) : 0.f;
        const float distance = (a + along * t - position).magnitude();
        if (distance < bestDistance) {
            bestDistance = distance;
            bestTime = (static_cast<double>(i) + t) / kSampleRate;
            hint = i;
        }
    }
    return bestTime;
}

} // namespace kerbside
