/*
 * Builds lane graphs over a small test city and over the game's own, asks them for routes, and
 * checks the answers by geometry: the streets taken, the side of the road, and whether barriers or
 * buildings are crossed. The set handed to a graph names the open districts; a closed one keeps
 * only its entry street as far as the barrier. Points lie in the x-z plane, and headings are in
 * degrees with 0 along +z and 90 along +x. An absent route is a valid answer, so a route is tested
 * before it is read.
 */
#include "scenes/StreetGraph.hpp"

#include "districts/DistrictTables.hpp"
#include "places/PassengerPlaceTables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kerbside {
namespace {

const CityLayout& TinyCity() {
    // Loaded on first use and kept for the whole run, so references to its streets and stops stay
    // valid in every test.
    static const CityLayout city =
        CityLayout::Load(std::string(KERBSIDE_TEST_DATA_DIR) + "/city/tiny-city.json");
    return city;
}

const CityLayout& GameCity() {
    static const CityLayout city = CityLayout::Load(CityLayout::DefaultPath());
    return city;
}

// Lanes in a row on one street give its name once, but a street left and joined again later is
// listed again.
std::vector<std::string> StreetsDriven(const CityLayout& city, const StreetGraph& graph,
                                       const StreetGraph::Route& route) {
    std::vector<std::string> streets;
    for (int lane : route.lanes) {
        const std::string& name = city.Streets()[graph.Lanes()[lane].street].name;
        if (streets.empty() || streets.back() != name)
            streets.push_back(name);
    }
    return streets;
}

// Every straight leg of the route runs in the kerb lane on the right of its own direction.
void ExpectLegsKeepRight(const CityLayout& city, const StreetGraph::Route& route) {
    // Adds up the metres that were really compared, for the coverage check at the end.
    float checked = 0;
    for (std::size_t i = 0; i + 1 < route.waypoints.size(); ++i) {
        const Vector3 a = route.waypoints[i], b = route.waypoints[i + 1];
        const float length = Vector3::Distance(a, b);
        if (length < 10)
            continue; // turns through junctions
        const Vector3 direction = (b - a) / length, middle = (a + b) * 0.5f;
        const CityLayout::Street* nearest = nullptr;
        float nearestDistance = 1e9f, offset = 0;
        for (const auto& street : city.Streets()) {
            const Vector3 along = street.Direction();
            // Clamping keeps the nearest point on the street itself, so a leg beyond a street's
            // end is not matched to that street's extension.
            const float t = std::clamp(Vector3::Dot(middle - street.start, along), 0.f, street.Length());
            const Vector3 centre = street.start + along * t;
            const float distance = Vector3::Distance(middle, centre);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = &street;
                // Signed along the right of travel: a leg going north at x 102 on a street centred
                // at x 100 gives +2, while the same line driven south gives -2 and fails.
                offset = Vector3::Dot(middle - centre, CityLayout::RightOf(direction));
            }
        }
        ASSERT_NE(nearest, nullptr);
        SCOPED_TRACE("leg " + std::to_string(i) + " on " + nearest->name);
        // The absolute value admits both directions of travel along a street; 0.9998 allows the
        // leg to stray about one degree from it.
        EXPECT_GT(std::fabs(Vector3::Dot(direction, nearest->Direction())), 0.9998f);
        EXPECT_NEAR(offset, nearest->LaneOffset(0), 0.05f);
        checked += length;
    }
    // Without this a route made up only of short legs would pass with nothing checked.
    EXPECT_GT(checked, 0.6f * route.length);
}

// Two segments cross when each has its ends on opposite sides of the other. For (0,0)-(4,0) and
// (2,-1)-(2,1), in x and z, the sides are -4 and 4, then 4 and -4, so both products are negative.
// Touching at an end gives a zero product and does not count.
bool Crosses(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    auto side = [](Vector3 p, Vector3 q, Vector3 r) {
        return (q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x);
    };
    return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}

bool RouteCrosses(const StreetGraph::Route& route, Vector3 c, Vector3 d) {
    // Written as i + 1 < size because size - 1 would wrap round on an empty route.
    for (std::size_t i = 0; i + 1 < route.waypoints.size(); ++i)
        if (Crosses(route.waypoints[i], route.waypoints[i + 1], c, d))
            return true;
    return false;
}

// ---- a small city: a three-by-three grid with a dead end north, and a fenced district east

TEST(StreetGraph, TakesTheShortestWayInTheKerbLanes) {
    const StreetGraph graph(TinyCity(), {});
    // Both ends are in the lane for their heading: eastbound keeps to z -2 on the southern street,
    // westbound to z 202 on the northern one.
    const auto route = graph.FindRoute({50, 0, -2}, {50, 0, 202}, 90.f, -90.f);
    ASSERT_TRUE(route);
    EXPECT_EQ(StreetsDriven(TinyCity(), graph, *route), (std::vector<std::string>{"r0", "c1", "r2"}));
    EXPECT_NEAR(route->waypoints.front().z, -2, 1e-3);
    EXPECT_NEAR(route->waypoints.back().z, 202, 1e-3);
    ExpectLegsKeepRight(TinyCity(), *route);
}

TEST(StreetGraph, NeverTurnsRoundMidStreet) {
    // The goal is just behind the start in the other lane: the way there goes round a block.
    const StreetGraph graph(TinyCity(), {});
    const auto route = graph.FindRoute({50, 0, -2}, {40, 0, 2}, 90.f, -90.f);
    ASSERT_TRUE(route);
    // The goal is under 11 m away in a straight line, so a length like this can only come from a
    // detour.
    EXPECT_GT(route->length, 380);
    // Two lanes in a row on the same segment would mean the car had turned back between junctions.
    for (std::size_t i = 0; i + 1 < route->lanes.size(); ++i)
        EXPECT_NE(graph.Lanes()[route->lanes[i]].segment, graph.Lanes()[route->lanes[i + 1]].segment);
    ExpectLegsKeepRight(TinyCity(), *route);
}

TEST(StreetGraph, TurnsRoundAtADeadEnd) {
    const StreetGraph graph(TinyCity(), {});
    // Up from z 230 to the end at 260, 4 m across and back down to 240 makes about 54 m, which
    // leaves some slack under the limit of 70.
    const auto route = graph.FindRoute({102, 0, 230}, {98, 0, 240}, 0.f, 180.f);
    ASSERT_TRUE(route);
    EXPECT_LT(route->length, 70);
    float northmost = 0;
    for (const auto& point : route->waypoints)
        northmost = std::max(northmost, point.z);
    EXPECT_GT(northmost, 255);
    EXPECT_LE(northmost, 260.01f);
}

TEST(StreetGraph, NearestLaneFollowsTheHeading) {
    const StreetGraph graph(TinyCity(), {});
    // The point is on the centre line, 2 m from either lane, so the heading alone decides between
    // them.
    const auto north = graph.NearestLane({100, 0, 50}, 0.f);
    const auto south = graph.NearestLane({100, 0, 50}, 180.f);
    ASSERT_TRUE(north && south);
    EXPECT_NEAR(north->point.x, 102, 1e-3);
    EXPECT_NEAR(south->point.x, 98, 1e-3);
    EXPECT_NEAR(graph.Lanes()[north->lane].direction.z, 1, 1e-4);
    // Without a heading the nearer lane wins.
    EXPECT_NEAR(graph.NearestLane({98.5f, 0, 50})->point.x, 98, 1e-3);
}

TEST(StreetGraph, ClosedDistrictEndsAtItsBarrier) {
    const auto& city = TinyCity();
    const StreetGraph graph(city, {});
    const auto& stop = *city.FindDistrict(1)->stop;
    // No district is open here, so the fenced one may contribute lanes of its entry street and of
    // no other.
    for (const auto& lane : graph.Lanes())
        if (city.Streets()[lane.street].district == 1) {
            EXPECT_EQ(lane.street, stop.entryStreet);
        }

    EXPECT_FALSE(graph.FindRoute({50, 0, -2}, {302, 0, 50}, 90.f, 0.f)); // inside the district
    EXPECT_FALSE(graph.FindRoute({50, 0, -2}, {225, 0, 102}, 90.f));     // just past the barrier

    const auto toStop = graph.FindRoute({50, 0, -2}, stop.position, 90.f, stop.heading);
    ASSERT_TRUE(toStop);
    EXPECT_FALSE(RouteCrosses(*toStop, stop.barrierStart, stop.barrierEnd));
    // And back from the stop, turning round in front of the barrier.
    const auto back = graph.FindRoute(stop.position, {50, 0, -2}, stop.heading, 90.f);
    ASSERT_TRUE(back);
    EXPECT_FALSE(RouteCrosses(*back, stop.barrierStart, stop.barrierEnd));
}

TEST(StreetGraph, OpenDistrictIsReachedThroughItsEntry) {
    const auto& city = TinyCity();
    const StreetGraph graph(city, {1});
    const auto& stop = *city.FindDistrict(1)->stop;
    // Same goal as in the closed case above, now with district 1 in the open set; the way in and
    // the way out must both pass the barrier line.
    const auto there = graph.FindRoute({50, 0, -2}, {302, 0, 50}, 90.f, 0.f);
    const auto back = graph.FindRoute({302, 0, 50}, {50, 0, -2}, 0.f, 90.f);
    ASSERT_TRUE(there && back);
    EXPECT_TRUE(RouteCrosses(*there, stop.barrierStart, stop.barrierEnd));
    EXPECT_TRUE(RouteCrosses(*back, stop.barrierStart, stop.barrierEnd));
    ExpectLegsKeepRight(city, *there);
}

TEST(StreetGraph, NoRouteFarFromEveryStreet) {
    const StreetGraph graph(TinyCity(), {});
    EXPECT_FALSE(graph.FindRoute({50, 0, -2}, {50, 0, 50}, 90.f)); // the middle of a block
}

// ---- the game's city

std::vector<std::pair<Vector3, float>> Places(std::initializer_list<int> districts) {
    // Positions and rotations are parallel tables, the rotation's y being the heading. The
    // centre's places come first and the districts follow in the order given, so an index into the
    // result depends on that list.
    std::vector<std::pair<Vector3, float>> places;
    for (std::size_t i = 0; i < PassengerPlaceTables::Positions().size(); ++i)
        places.emplace_back(PassengerPlaceTables::Positions()[i], PassengerPlaceTables::Rotations()[i].y);
    for (int district : districts)
        for (std::size_t i = 0; i < DistrictTables::Positions(district).size(); ++i)
            places.emplace_back(DistrictTables::Positions(district)[i],
                                DistrictTables::Rotations(district)[i].y);
    return places;
}

// Every place reaches place 0 and place 0 reaches every place, so any place reaches any other.
void ExpectAllReachable(const StreetGraph& graph, const std::vector<std::pair<Vector3, float>>& places) {
    const auto& [hub, hubHeading] = places[0];
    for (std::size_t i = 1; i < places.size(); ++i) {
        const auto& [place, heading] = places[i];
        const auto there = graph.FindRoute(hub, place, hubHeading, heading);
        const auto back = graph.FindRoute(place, hub, heading, hubHeading);
        EXPECT_TRUE(there) << "to place " << i;
        EXPECT_TRUE(back) << "from place " << i;
        if (there) {
            // A route starts and ends on lanes, not at the places themselves, so it may fall
            // slightly short of the straight line between them; 3 m covers that.
            EXPECT_GE(there->length, Vector3::Distance(hub, place) - 3) << i;
        }
    }
}

TEST(GameCityStreets, CentrePlacesReachEachOther) {
    const StreetGraph graph(GameCity(), {});
    ExpectAllReachable(graph, Places({}));
}

TEST(GameCityStreets, AllPlacesReachEachOtherWithEveryDistrictOpen) {
    // District 4 has its streets opened but adds no places to the list.
    const StreetGraph graph(GameCity(), {1, 2, 3, 4, 5, 6, 8});
    ExpectAllReachable(graph, Places({1, 2, 3, 5, 6, 8}));
}

TEST(GameCityStreets, RoutesKeepToTheRight) {
    const StreetGraph graph(GameCity(), {1, 2, 3, 4, 5, 6, 8});
    const auto places = Places({1, 2, 3, 5, 6, 8});
    // These index the combined list built just above, so changing its districts changes which
    // places are meant, and it must hold at least 228 entries.
    for (std::size_t i : {65u, 100u, 170u, 200u, 227u}) {
        SCOPED_TRACE("to place " + std::to_string(i));
        const auto route =
            graph.FindRoute(places[0].first, places[i].first, places[0].second, places[i].second);
        ASSERT_TRUE(route);
        ExpectLegsKeepRight(GameCity(), *route);
    }
}

// Opening order: the east districts lie one behind the other, 6 and 8 behind the bridge.
struct Fenced {
    int district;
    // Must name every district on the way, not just the one next door: the stop of 3 is reached
    // through both 1 and 2.
    std::set<int> openBeforeIt;
};

TEST(GameCityStreets, EachStopIsReachableWhileItsDistrictIsClosed) {
    const Fenced stops[] = {{1, {}}, {2, {1}}, {3, {1, 2}}, {4, {}}, {5, {}}, {6, {5}}, {8, {5}}};
    const auto& city = GameCity();
    const Vector3 start = PassengerPlaceTables::Positions()[0];
    for (const auto& fenced : stops) {
        SCOPED_TRACE("district " + std::to_string(fenced.district));
        const StreetGraph graph(city, fenced.openBeforeIt);
        const auto& stop = *city.FindDistrict(fenced.district)->stop;
        const auto route = graph.FindRoute(start, stop.position, 0.f, stop.heading);
        ASSERT_TRUE(route);
        const float halfWidth = city.Streets()[stop.entryStreet].HalfWidth();
        // The route ends on a lane rather than exactly at the stop, so it only has to finish
        // within half the street's width of it.
        EXPECT_LE(Vector3::Distance(route->waypoints.back(), stop.position), halfWidth);
        EXPECT_FALSE(RouteCrosses(*route, stop.barrierStart, stop.barrierEnd));
        // Positions are read only for a district that has a table, since the first entry is taken
        // straight away.
        if (DistrictTables::HasTable(fenced.district)) {
            const Vector3 inside = DistrictTables::Positions(fenced.district)[0];
            EXPECT_FALSE(
                graph.FindRoute(start, inside, 0.f, DistrictTables::Rotations(fenced.district)[0].y));
        }
    }
}

TEST(GameCityStreets, ClosedDistrictsKeepOnlyTheirEntryUpToTheBarrier) {
    const auto& city = GameCity();
    const StreetGraph graph(city, {});
    for (const auto& lane : graph.Lanes()) {
        const auto& street = city.Streets()[lane.street];
        // District 0 marks streets that belong to no fenced district, to which the barrier rule
        // does not apply.
        if (street.district == 0)
            continue;
        const auto& stop = *city.FindDistrict(street.district)->stop;
        EXPECT_EQ(lane.street, stop.entryStreet) << street.name;
        const Vector3 outer = city.Junctions()[stop.outerJunction].position;
        // With both ends nearer the outer junction than the barrier is, the whole straight lane
        // lies in front of the barrier.
        EXPECT_LT(Vector3::Distance(lane.start, outer), stop.barrierDistance) << street.name;
        EXPECT_LT(Vector3::Distance(lane.end, outer), stop.barrierDistance) << street.name;
    }
}

} // namespace
} // namespace kerbside

namespace kerbside {
namespace {

// Whether a point on the ground lies inside a building's footprint, a little way in from its walls.
bool InsideABuildingFootprint(const CityLayout& city, Vector3 p, float inset) {
    for (const auto& b : city.Buildings()) {
        // Turns the offset from the centre back into the building's own axes. With a rotation of
        // 90, a point 3 m along +x becomes lx 0 and lz 3, so it is measured against sizeZ.
        float r = -b.rotation * 3.14159265f / 180.f;
        float dx = p.x - b.centre.x, dz = p.z - b.centre.z;
        float lx = dx * std::cos(r) + dz * std::sin(r);
        float lz = -dx * std::sin(r) + dz * std::cos(r);
        // A positive inset shrinks the footprint and a negative one grows it: for a 10 m side, 0.3
        // gives a limit of 4.7 m from the centre and -1 gives 6 m.
        if (std::fabs(lx) < b.sizeX * 0.5f - inset && std::fabs(lz) < b.sizeZ * 0.5f - inset)
            return true;
    }
    return false;
}

// The line a route draws from the car through its waypoints to the target.
std::vector<Vector3> DrawnLine(Vector3 car, const StreetGraph::Route& route, Vector3 target) {
    // The car and the target are added because the first and last legs leave the lanes, and there
    // a line is likeliest to cut through a block.
    std::vector<Vector3> line{car};
    line.insert(line.end(), route.waypoints.begin(), route.waypoints.end());
    line.push_back(target);
    return line;
}

bool CrossesABuilding(const CityLayout& city, const std::vector<Vector3>& line) {
    for (std::size_t i = 1; i < line.size(); ++i) {
        Vector3 a = line[i - 1], b = line[i];
        float length = Vector3::Distance(a, b);
        // Samples every half metre. Repeated waypoints give a length of 0, which still yields one
        // sample, and the lower bound on the divisor avoids dividing by zero.
        for (float s = 0; s <= length; s += 0.5f)
            if (InsideABuildingFootprint(city, a + (b - a) * (s / std::max(length, 1e-3f)), 0.3f))
                return true;
    }
    return false;
}

// From anywhere on a street, facing any way, to any passenger place: the way shown never goes
// through a building, neither from the car onto the street it is put on nor from the street to the
// place at its end (near a junction the nearest lane can lie behind the corner block).
TEST(GameCityStreets, TheWayShownNeverGoesThroughABuilding) {
    const CityLayout& city = GameCity();
    const StreetGraph graph(city, {});
    const auto places = Places({});
    int checked = 0;
    // Takes every fifth lane, and below every seventeenth place; each lane is tried from up to 24
    // car poses, three shares by two offsets by four headings.
    for (std::size_t laneIndex = 0; laneIndex < graph.Lanes().size(); laneIndex += 5) {
        const auto& lane = graph.Lanes()[laneIndex];
        const Vector3 right = CityLayout::RightOf(lane.direction);
        for (float share : {0.f, 0.5f, 1.f})
            for (float aside : {0.f, 3.5f}) { // in the lane, or up on the pavement
                const Vector3 car = lane.start + lane.direction * (lane.length * share) + right * aside;
                // The negative inset also drops starts within a metre of a wall; a car placed
                // inside a building would cross it whatever the route.
                if (InsideABuildingFootprint(city, car, -1.f))
                    continue;
                // With x first, atan2 gives 0 along +z and 90 along +x. Adding the turn can leave
                // the usual range, up to 360, and the sum is passed on as it is.
                const float laneHeading =
                    std::atan2(lane.direction.x, lane.direction.z) * 180.f / 3.14159265f;
                for (float turn : {0.f, 60.f, 180.f, -60.f}) {
                    for (std::size_t place = 0; place < places.size(); place += 17) {
                        const auto route = graph.FindRoute(car, places[place].first, laneHeading + turn);
                        if (!route)
                            continue;
                        ++checked;
                        ASSERT_FALSE(CrossesABuilding(city, DrawnLine(car, *route, places[place].first)))
                            << "from lane " << laneIndex << " at " << share << ", " << aside
                            << " m aside, heading " << laneHeading + turn << ", to place " << place;
                    }
                }
            }
    }
    // Cases without a route are skipped above, so this count keeps the test from passing when
    // hardly any route was found.
    EXPECT_GT(checked, 1000);
}

} // namespace
} // namespace kerbside
