#include "app/window/RouteTurn.hpp"
#include "app/window/HudExtrasPainter.hpp"
#include "core/lang/Texts.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kerbside {
namespace {

struct TurnCase {
    const char* what;
    std::vector<Vector3> route;
    Vector3 car, target;
    bool ahead, right;
    float metres;
    float heading = 0;
};

// Heading 0 is +z (north) and 90 is +x (east): north then east is a right turn.
TEST(RouteTurnTest, TheNextTurnAheadIsFoundWithItsSideAndDistance) {
    const TurnCase cases[] = {
        {"north then east: right in 60 m",
         {{0, 0, 0}, {0, 0, 60}, {100, 0, 60}},
         {0, 0, 0},
         {100, 0, 60},
         true,
         true,
         60},
        {"north then west: left",
         {{0, 0, 0}, {0, 0, 60}, {-100, 0, 60}},
         {0, 0, 0},
         {-100, 0, 60},
         true,
         false,
         60},
        {"measured from where the car is on the route",
         {{0, 0, 0}, {0, 0, 60}, {100, 0, 60}},
         {0.5f, 0, 20},
         {100, 0, 60},
         true,
         true,
         40},
        {"a corner of short pieces is one turn, at its middle",
         {{0, 0, 0}, {0, 0, 50}, {2, 0, 54}, {6, 0, 56}, {100, 0, 56}},
         {0, 0, 0},
         {100, 0, 56},
         true,
         true,
         54.5f},
        {"a lane offset is no turn",
         {{0, 0, 0}, {0, 0, 60}, {3, 0, 80}, {3, 0, 200}},
         {0, 0, 0},
         {3, 0, 200},
         false,
         false,
         0},
        {"past the last turn: none",
         {{0, 0, 0}, {0, 0, 60}, {100, 0, 60}},
         {50, 0, 60},
         {200, 0, 60},
         false,
         false,
         0},
        {"too far to announce",
         {{0, 0, 0}, {0, 0, 400}, {100, 0, 400}},
         {0, 0, 0},
         {100, 0, 400},
         false,
         false,
         0},
        {"the car faces away from the route: none",
         {{0, 0, 0}, {0, 0, 60}, {100, 0, 60}},
         {0, 0, 10},
         {100, 0, 60},
         false,
         false,
         0,
         180},
        {"the car slightly askew still gets it",
         {{0, 0, 0}, {0, 0, 60}, {100, 0, 60}},
         {0, 0, 0},
         {100, 0, 60},
         true,
         true,
         60,
         -40},
        {"target in sight: none",
         {{0, 0, 0}, {0, 0, 20}, {15, 0, 20}},
         {0, 0, 0},
         {15, 0, 20},
         false,
         false,
         0},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RouteTurn::Turn turn = RouteTurn::Next(c.route, c.car, c.heading, c.target);
        EXPECT_EQ(turn.ahead, c.ahead);
        if (!c.ahead)
            continue;
        EXPECT_EQ(turn.right, c.right);
        EXPECT_NEAR(turn.metres, c.metres, 1);
    }
}

TEST(RouteTurnTest, TheCueNamesTheSideAndRoundsTheDistance) {
    Texts::SetLanguage(Language::Russian);
    HudExtras extras;
    extras.hasTarget = true;
    extras.carPosition = {0, 0, 0};
    extras.route = {{0, 0, 0}, {0, 0, 43}, {100, 0, 43}};
    extras.targetPosition = {100, 0, 43};
    EXPECT_EQ(HudExtrasPainter::TurnCueText(extras), "→ 45 м");
    extras.route = {{0, 0, 0}, {0, 0, 43}, {-100, 0, 43}};
    extras.targetPosition = {-100, 0, 43};
    EXPECT_EQ(HudExtrasPainter::TurnCueText(extras), "← 45 м");
    extras.hasTarget = false;
    EXPECT_EQ(HudExtrasPainter::TurnCueText(extras), "");
}

} // namespace
} // namespace kerbside
