#include "hud/RouteDistance.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kerbside {
namespace {

struct RouteCase {
    const char* what;
    std::vector<Vector3> route;
    Vector3 car, target;
    float metres;
};

TEST(RouteDistanceTest, CountsWhatIsLeftAlongTheRouteNotTheStraightLine) {
    // An L: 100 m north, then 50 m east to the target.
    const std::vector<Vector3> ell = {{0, 0, 0}, {0, 0, 100}, {50, 0, 100}};
    const RouteCase cases[] = {
        {"at the start", ell, {0, 0, 0}, {50, 0, 100}, 150},
        {"30 m along the first leg", ell, {0, 0, 30}, {50, 0, 100}, 120},
        {"a little off the road counts the step back onto it", ell, {3, 0, 30}, {50, 0, 100}, 123},
        {"on the second leg", ell, {20, 0, 100}, {50, 0, 100}, 30},
        {"height does not count", ell, {0, 8, 30}, {50, 0, 100}, 120},
        {"no route: straight to the target", {}, {0, 0, 0}, {30, 0, 40}, 50},
        // Just past the passenger, the route loops round the block to come back along their kerb.
        {"target in sight: straight, not round the block", ell, {30, 0, 100}, {0, 0, 80}, 36.06f},
        // 41 m away: 70 m + 50 m along the legs, then 57.8 m from the route's end.
        {"just out of sight: along the route again", ell, {0, 0, 30}, {0, 0, 71}, 177.80f},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(RouteDistance::Remaining(c.route, c.car, c.target), c.metres, 0.01f);
    }
}

} // namespace
} // namespace kerbside
