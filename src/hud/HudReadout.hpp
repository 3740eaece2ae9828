#pragma once

#include "core/Vector3.hpp"
#include "hud/HudExtras.hpp"

#include <optional>
#include <vector>

namespace kerbside {

// The figures the HUD shows over the street, worked out once from the frame's HudExtras: what the
// window draws and what a trace records (headless runs too) are the same numbers.
struct HudReadout {
    // The route line the minimap draws within this far of the car goes into the trace.
    static constexpr float kTracedRouteMetres = 80;
    // The cue's distance is shown in steps of this many metres: a figure that ticks every frame is
    // hard to read at a glance.
    static constexpr int kCueStepMetres = 5;

    struct TurnCue {
        bool right = false;
        // To where the held key must begin at the car's speed, rounded as shown; 0 is "now".
        int metres = 0;
    };

    // The city's HUD is up (the trace writes no readout without it).
    bool shown = false;
    // To the target along the route (straight when it is in sight); empty without a target.
    std::optional<float> distanceMetres;
    // What the trip pays once its destination is placed.
    std::optional<int> fare;
    std::optional<TurnCue> turn;
    // The first kTracedRouteMetres of the route line as the minimap draws it.
    std::vector<Vector3> route;

    static HudReadout Of(const HudExtras& extras);
    // The same without the traced route: what the HUD draws every frame, made without allocating.
    static HudReadout Shown(const HudExtras& extras);
    // The route's first `metres`, cut at that length.
    static std::vector<Vector3> RouteStart(const std::vector<Vector3>& route, float metres);
};

} // namespace kerbside
