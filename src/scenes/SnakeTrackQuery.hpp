#pragma once

#include <vector>

#include "core/Vector3.hpp"

namespace kerbside {

class Engine;

// What a driver can see of the snake track ahead, for the autopilot: the centre line of the live
// stretches, the sticks still standing (the volume to drive through and the solid sticks beside
// it) and the crates. All boxes are in world space and axis-aligned: the track is never turned.
// Everything is read from the loaded scene at the moment of the call; outside a snake scene the
// lists are empty.
class SnakeTrackQuery {
  public:
    struct Box {
        Vector3 centre;
        Vector3 size;
    };
    struct StickGate {
        Box trigger;             // drive through this to take the stick
        std::vector<Box> solids; // touching one of these ends the run
        float distanceAhead = 0; // of the trigger's centre, along the direction of travel
    };
    struct CrashBox {
        Box volume; // driving into it ends the run
        float distanceAhead = 0;
    };

    // The track runs toward negative x.
    static constexpr Vector3 TravelDirection() { return {-1, 0, 0}; }
    static float RoadHalfWidth();
    // Whether a snake run is loaded.
    static bool HasRun();

    // Points on the centre line of the road surface of the live stretches, in driving order,
    // `spacing` metres apart.
    static std::vector<Vector3> Centreline(const Engine& engine, float spacing = 12);
    // The standing sticks whose trigger lies between `behind` metres behind `from` and `within`
    // metres ahead of it, nearest first.
    static std::vector<StickGate> SticksAhead(const Engine& engine, Vector3 from, float within = 250,
                                              float behind = 2);
    // The crates in the same window, nearest first.
    static std::vector<CrashBox> CrashBoxesAhead(const Engine& engine, Vector3 from, float within = 250,
                                                 float behind = 2);
    // A line to drive from `from`: through the middle of each gate ahead, and past each crate on
    // the side of the gate after it, from a little before the crate to a little after (a
    // SnakeRacingLine kept by the caller plans it again without allocating).
    static std::vector<Vector3> RacingLine(const Engine& engine, Vector3 from, float within = 200);
    // The point `distance` metres along a line, on the ground.
    static Vector3 PointAlong(const std::vector<Vector3>& line, float distance);

    // Signed distance of `point` ahead of `from` along the direction of travel.
    static float DistanceAhead(Vector3 from, Vector3 point) {
        return Vector3::Dot(point - from, TravelDirection());
    }
};

} // namespace kerbside
