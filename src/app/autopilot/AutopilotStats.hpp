#pragma once

#include <nlohmann/json_fwd.hpp>

namespace kerbside {

// What the autopilot did in a run, for the run report: how often it had to cancel, find its way
// again, back out of a corner, close adverts, and wait for traffic and lights.
struct AutopilotStats {
    int cancels = 0;
    int reroutes = 0;
    int unstucks = 0;
    int advertsClosed = 0;
    int videosWatched = 0;
    int districtsBought = 0;
    int trafficWaits = 0;
    int lightWaits = 0;
    // The keyboard player model only: the longest time it held a pedal key without the car moving.
    bool keyboardPlayer = false;
    double longestStuckSeconds = 0;

    void FillReport(nlohmann::ordered_json& report) const;
};

} // namespace kerbside
