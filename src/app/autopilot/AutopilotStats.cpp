/*
 * Writes the run's counters as one object under the report's "autopilot" key, with one more entry
 * for the keyboard player.
 */
#include "app/autopilot/AutopilotStats.hpp"

#include <nlohmann/json.hpp>

namespace kerbside {

void AutopilotStats::FillReport(nlohmann::ordered_json& report) const {
    report["autopilot"] = {{"cancels", cancels},
                           {"reroutes", reroutes},
                           {"unstucks", unstucks},
                           {"adverts_closed", advertsClosed},
                           {"videos_watched", videosWatched},
                           {"districts_bought", districtsBought},
                           {"waits_for_traffic", trafficWaits},
                           {"waits_at_lights", lightWaits}};
    // Added after the assignment above, which replaces the whole object and would wipe an entry
    // written earlier.
    if (keyboardPlayer)
        report["autopilot"]["longest_stuck_s"] = longestStuckSeconds;
}

} // namespace kerbside
