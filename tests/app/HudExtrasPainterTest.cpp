/*
 * Gives ReadoutText one fixed route and varies only whether there is a target, what kind it is and
 * the fare, comparing the exact line of text that comes back.
 */
#include "app/window/HudExtrasPainter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kerbside {
namespace {

struct ReadoutCase {
    const char* what;
    bool hasTarget, destination;
    // -1 stands for a fare not known yet: the readout then ends after the distance, while 184 adds
    // the payment part behind it.
    int fare;
    std::string expected;
};

TEST(HudExtrasPainterTest, TheReadoutGivesTheRouteDistanceAndOnceKnownTheFare) {
    const ReadoutCase cases[] = {
        {"no target, no readout", false, false, -1, ""},
        {"to the passenger", true, false, -1, "До пассажира: 130 м"},
        {"to the destination with its fare", true, true, 184, "До места: 130 м   Оплата: 184"},
    };
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        HudExtras extras;
        extras.carPosition = {0, 0, 0};
        // 100 m north, then 30 m east: along the streets, not the 104 m straight across.
        extras.route = {{0, 0, 0}, {0, 0, 100}, {30, 0, 100}};
        extras.targetPosition = {30, 0, 100};
        extras.hasTarget = c.hasTarget;
        extras.targetIsDestination = c.destination;
        extras.fare = c.fare;
        EXPECT_EQ(HudExtrasPainter::ReadoutText(extras), c.expected);
    }
}

} // namespace
} // namespace kerbside
