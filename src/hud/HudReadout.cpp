/*
 * Condenses a frame's HudExtras into the distance, fare and turn cue, with the start of the route
 * added for traces. Of builds on Shown, so both report the same figures, and without a target only
 * the shown flag is filled in. The route is cut by its length on the ground plane, height left
 * out.
 */
#include "hud/HudReadout.hpp"

#include "hud/RouteDistance.hpp"
#include "hud/RouteTurn.hpp"

#include <cmath>

namespace kerbside {
namespace {

float Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

std::optional<HudReadout::TurnCue> CueOf(const HudExtras& extras) {
    const RouteTurn::Turn turn =
        RouteTurn::Next(extras.route, extras.carPosition, extras.carHeadingDegrees, extras.targetPosition);
    if (!turn.ahead)
        return std::nullopt;
    // Counted to where the key must go down, not to the corner itself: at 40 km/h that is some
    // 20 m sooner. Once there (and on through the corner) the cue says "now".
    const float toKey = turn.metres - RouteTurn::KeyLeadMetres(extras.speedKmh);
    constexpr auto kStep = static_cast<float>(HudReadout::kCueStepMetres);
    // At least one step is shown while the key is still ahead, as 0 is kept for "now": 2 m gives
    // 5, 12 m gives 10 and 13 m gives 15.
    const int metres = toKey <= 0 ? 0 : std::max(1, static_cast<int>(std::lround(toKey / kStep))) * kStep;
    return HudReadout::TurnCue{turn.right, metres};
}

} // namespace

HudReadout HudReadout::Of(const HudExtras& extras) {
    HudReadout readout = Shown(extras);
    if (extras.hasTarget)
        readout.route = RouteStart(extras.route, kTracedRouteMetres);
    return readout;
}

HudReadout HudReadout::Shown(const HudExtras& extras) {
    HudReadout readout;
    readout.shown = extras.show;
    if (!extras.hasTarget)
        return readout;
    readout.distanceMetres =
        RouteDistance::Remaining(extras.route, extras.carPosition, extras.targetPosition);
    // A negative fare leaves the field empty, while 0 is still reported.
    if (extras.fare >= 0)
        readout.fare = extras.fare;
    readout.turn = CueOf(extras);
    return readout;
}

std::vector<Vector3> HudReadout::RouteStart(const std::vector<Vector3>& route, float metres) {
    std::vector<Vector3> start;
    for (size_t i = 0; i < route.size(); ++i) {
        if (i == 0) {
            start.push_back(route[0]);
            continue;
        }
        const float length = Flat(route[i - 1], route[i]);
        // For 80 m over points 50 m apart, the second segment is cut 30 / 50 of the way along.
        // Where the cut is made the length is at least the positive remainder, so it never divides
        // by zero.
        if (length >= metres) {
            if (metres > 0)
                start.push_back(route[i - 1] + (route[i] - route[i - 1]) * (metres / length));
            break;
        }
        metres -= length;
        start.push_back(route[i]);
    }
    return start;
}

} // namespace kerbside
