#pragma once

#include <string>

#include "core/EventLog.hpp"

namespace kerbside {

// What a headless run tells the person watching it: one plain line per moment that matters
// (a delivery, a district bought, a power level, the end of a snake run), and a summary at the end.
class PlayLog {
  public:
    // The line for an event, or an empty string for events not worth a line.
    static std::string LineFor(const EventLog::Event& event, double gameSeconds);
    static std::string Summary(int deliveries, int coins, bool hasCoins, double gameSeconds,
                               double wallSeconds);
};

} // namespace kerbside
