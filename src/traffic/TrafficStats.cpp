/*
 * Holds the one process-wide set of counters and folds each report into running sums and maxima.
 */
#include "traffic/TrafficStats.hpp"

#include <algorithm>

namespace kerbside {

TrafficStats& TrafficStats::Current() {
    static TrafficStats stats;
    return stats;
}

void TrafficStats::SampleInPlay(int vehiclesInPlay, double frameSeconds) {
    active = true;
    inPlayNow = vehiclesInPlay;
    inPlayMax = std::max(inPlayMax, vehiclesInPlay);
    // A frame without duration still updates the current and highest counts, but adds nothing to
    // the average.
    if (frameSeconds <= 0)
        return;
    // 4 vehicles for 1 s and 8 for 3 s give 28 / 4 = 7 on average.
    inPlayVehicleSeconds += vehiclesInPlay * frameSeconds;
    sampledSeconds += frameSeconds;
}

void TrafficStats::RecordWaitForPlayer(double seconds) {
    longestWaitForPlayerSeconds = std::max(longestWaitForPlayerSeconds, seconds);
}

void TrafficStats::RecordStandstill(double seconds) {
    longestStandstillSeconds = std::max(longestStandstillSeconds, seconds);
}

} // namespace kerbside
