#pragma once

#include "core/Vector3.hpp"

#include <vector>

namespace kerbside {

// The next turn of a planned route ahead of the car, so the HUD can say "→ 40 m" before the
// junction comes: from the chase view a junction's distance is hard to judge.
class RouteTurn {
  public:
    // A bend sharper than this between the route's way in and way out of a point is a turn; lane
    // offsets and gentle bends are not.
    static constexpr float kTurnDegrees = 50;
    // The way in and out of a point are taken over this much route, so a corner drawn as a few
    // short segments reads as one turn.
    static constexpr float kLookMetres = 8;
    // Further turns are not announced yet.
    static constexpr float kAnnouncedWithinMetres = 150;

    // How a held key takes a corner with the keys' helps of the player's car: the arc is no tighter
    // than the keys' tightest turn and no tighter than the tyres and the grip help hold at its
    // speed, and the key takes a moment to bring the lock on.
    static constexpr float kCornerGrip = 18; // m/s² across the car: the tyres' own and the grip help's
    static constexpr float kTightestArc = 5; // metres, the radius the keys keep to
    static constexpr float kLockRampSeconds = 0.3f;

    struct Turn {
        bool ahead = false;
        bool right = false;
        // Along the route to the corner's point (where the lanes in and out meet).
        float metres = 0;
    };

    // How far before the corner's point a held key must begin at this speed: the arc's radius (a
    // quarter circle leaves the lane in that far before the point) and the way covered while the
    // lock comes on.
    static float KeyLeadMetres(float speedKmh);

    // The first turn along the route from the point nearest the car; none when the target is in
    // sight (the route's way round the block would only mislead), when the car faces away from the
    // route's way (left and right would be the wrong way round until it turns), or when the turn is
    // further than kAnnouncedWithinMetres. A corner the car already faces out of (it turned in
    // early, before the route was planned again) is taken, and the next one is looked for.
    // Headings in degrees, 0 along +z, 90 along +x.
    static Turn Next(const std::vector<Vector3>& route, Vector3 car, float carHeadingDegrees, Vector3 target);
};

} // namespace kerbside
