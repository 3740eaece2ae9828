/*
 * Checks how the next turn of a route is found and how the HUD words it. A table of routes goes
 * through RouteTurn::Next for side and distance. A second test then feeds
 * HudExtrasPainter::TurnCueText one HudExtras object that it changes step by step, so each
 * expected cue depends on the fields set above it. The last test pins KeyLeadMetres, the lead
 * those cues subtract.
 */
#include "hud/RouteTurn.hpp"
#include "core/lang/Texts.hpp"
#include "hud/HudExtrasPainter.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kerbside {
namespace {

// The rows below fill this by position, so a field may not change its place without changing every
// row. The heading comes last because its default of 0 lets most rows leave it out.
struct TurnCase {
    const char* what;
    std::vector<Vector3> route;
    Vector3 car, target;
    bool ahead, right;
    // Distance along the route from the car to the turn, not as the crow flies; compared only when
    // a turn is expected.
    float metres;
    float heading = 0;
};

// Heading 0 is +z (north) and 90 is +x (east): north then east is a right turn.
TEST(RouteTurnTest, TheNextTurnAheadIsFoundWithItsSideAndDistance) {
    // Two distances need working out. The corner of short pieces starts 50 m along and ends at 50
    // + 4.47 + 4.47 = 58.94 m, so its middle is near 54.5 m. The car that turned in early has 5 m
    // to the first corner and 100 m more to the next, which makes 105 m, and that one goes from
    // east to north, so it is a left.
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
        {"a corner the car already faces out of (it turned in early) is taken: the next one counts",
         {{0, 0, 0}, {0, 0, 60}, {100, 0, 60}, {100, 0, 160}},
         {0, 0, 55},
         {100, 0, 160},
         true,
         false,
         105,
         70},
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
        // Without a turn there is no side or distance to compare; those values in the row are
        // fillers.
        if (!c.ahead)
            continue;
        EXPECT_EQ(turn.right, c.right);
        // The metre of tolerance covers rounded figures such as 54.5 for 54.47.
        EXPECT_NEAR(turn.metres, c.metres, 1);
    }
}

// The cue counts to where a held key must go down: the corner's point less the arc the car
// needs at its speed, so the faster it goes the sooner; from there on through the corner it says
// "now" rather than a stale distance.
TEST(RouteTurnTest, TheCueCountsToWhereTheKeyMustGoDownAtTheCarsSpeed) {
    // The expected cues carry the Russian unit, so the language is set before the first cue is
    // asked for.
    Texts::SetLanguage(Language::Russian);
    HudExtras extras;
    extras.hasTarget = true;
    extras.carPosition = {0, 0, 0};
    // With the corner at 63 m the leads leave 58, 56.3 and 52.8 m, which the cue shows in steps of
    // five as 60, 55 and 55.
    extras.route = {{0, 0, 0}, {0, 0, 63}, {100, 0, 63}};
    extras.targetPosition = {100, 0, 63};
    struct Case {
        float speedKmh;
        const char* cue;
    };
    // Leads: at rest the tightest arc (5 m); 20 km/h 5 + 1.7 m; 40 km/h 6.9 + 3.3 m.
    for (const Case& c : {Case{0, "→ 60 м"}, Case{20, "→ 55 м"}, Case{40, "→ 55 м"}}) {
        SCOPED_TRACE(c.speedKmh);
        extras.speedKmh = c.speedKmh;
        EXPECT_EQ(HudExtrasPainter::TurnCueText(extras), c.cue);
    }
    // The speed stays at 40 km/h from here on, a lead of about 10.2 m: 18 m from the corner leaves
    // 7.8, shown as 10, and 9 m leaves less than nothing, so the bare arrow shows.
    extras.speedKmh = 40;
    extras.carPosition = {0, 0, 45};
    EXPECT_EQ(HudExtrasPainter::TurnCueText(extras), "→ 10 м") << "18 m from the corner at 40 km/h: soon";
    extras.carPosition = {0, 0, 54};
    EXPECT_EQ(HudExtrasPainter::TurnCueText(extras), "→") << "9 m from the corner at 40 km/h: now";
    extras.carPosition = {0.5f, 0, 61};
    extras.carHeadingDegrees = 30;
    EXPECT_EQ(HudExtrasPainter::TurnCueText(extras), "→") << "turning in, inside the junction: still now";
    // Now 4 m along the second leg and turned most of the way into it, so the corner counts as
    // taken.
    extras.carPosition = {4, 0, 63};
    extras.carHeadingDegrees = 70;
    EXPECT_EQ(HudExtrasPainter::TurnCueText(extras), "") << "just past it: nothing stale";

    // Position and heading both go back to the start, or the mirrored route would be judged from a
    // car already turned right.
    extras.carPosition = {0, 0, 0};
    extras.carHeadingDegrees = 0;
    extras.route = {{0, 0, 0}, {0, 0, 63}, {-100, 0, 63}};
    extras.targetPosition = {-100, 0, 63};
    EXPECT_EQ(HudExtrasPainter::TurnCueText(extras), "← 55 м");
    // The route is still set, so this shows that losing the target alone clears the cue.
    extras.hasTarget = false;
    EXPECT_EQ(HudExtrasPainter::TurnCueText(extras), "");
}

TEST(RouteTurnTest, TheKeyLeadGrowsWithSpeedFromTheTightestArc) {
    EXPECT_FLOAT_EQ(RouteTurn::KeyLeadMetres(0), RouteTurn::kTightestArc);
    EXPECT_GT(RouteTurn::KeyLeadMetres(40), RouteTurn::KeyLeadMetres(20));
    // The lead depends on how fast the car goes and not on the sign of its speed.
    EXPECT_FLOAT_EQ(RouteTurn::KeyLeadMetres(-30), RouteTurn::KeyLeadMetres(30)) << "backing up alike";
}

} // namespace
} // namespace kerbside
