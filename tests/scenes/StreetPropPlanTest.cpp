/*
 * Checks the street furniture that StreetPropPlan::Place puts on the default city layout: where it
 * may stand, what it must keep clear of, and that the same layout gives the same result. The city
 * and its props are built once and shared, unchanged, by the tests. The geometry is done on the
 * ground plane: a prop's footprint is turned by its heading into five world points, or a point is
 * brought into the prop's own axes to get a distance. Points are then held against streets and
 * lanes as a distance along a line and a distance from it.
 */
#include "scenes/StreetPropPlan.hpp"

#include "core/Quaternion.hpp"
#include "core/Random.hpp"
#include "districts/DistrictTables.hpp"
#include "places/PassengerPlaceTables.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/StreetGraph.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace kerbside {
namespace {

using Kind = StreetPropPlan::Kind;
using Prop = StreetPropPlan::Prop;

// Loaded on the first call and kept until the program ends, so the pointers to streets and
// districts that the tests take from it stay valid.
const CityLayout& GameCity() {
    static const CityLayout city = CityLayout::Load(CityLayout::DefaultPath());
    return city;
}

// The route test keeps pointers into this vector, so it is handed out const and is placed just
// once.
const std::vector<Prop>& GameCityProps() {
    static const std::vector<Prop> props = StreetPropPlan::Place(GameCity());
    return props;
}

// The corners and the middle of a prop's solid on the ground.
std::array<Vector3, 5> GroundOutline(const Prop& prop) {
    StreetPropPlan::Footprint f = StreetPropPlan::FootprintOf(prop.kind);
    Quaternion turn = Quaternion::Euler(0, prop.heading, 0);
    std::array<Vector3, 5> points;
    int i = 0;
    // Points 0 to 3 are the corners, half a size either way from the footprint's centre. That
    // centre is an offset in the prop's own axes, so it is added before the turn and the position
    // after it. With a size.x of 2, the corners lie at centre.x - 1 and centre.x + 1.
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f})
            points[i++] = prop.position + turn * (f.centre + Vector3{f.size.x * x, 0, f.size.z * z});
    points[4] = prop.position + turn * f.centre;
    return points;
}

// A ground point as seen from a street. A negative along lies before the street's start, and one
// above its length lies past the end.
struct StreetPlace {
    float along;
    float across; // from the centre line, either side
};

// The dot product with the direction gives along and the size of the cross product gives across,
// which are true distances as long as the direction has unit length on the ground. With start at
// the origin, direction (0, 0, 1) and p = (3, 0, 10), along is 10 and across is 3.
StreetPlace PlaceOn(const CityLayout::Street& street, Vector3 p) {
    Vector3 d = street.Direction();
    Vector3 rel = p - street.start;
    return {rel.x * d.x + rel.z * d.z, std::fabs(rel.x * d.z - rel.z * d.x)};
}

// The edge itself is left out here and taken in by OnPavement, so a point exactly on the kerb line
// counts as that street's pavement.
bool OnAsphalt(const CityLayout& city, Vector3 p) {
    for (const auto& street : city.Streets()) {
        StreetPlace at = PlaceOn(street, p);
        if (at.along >= 0 && at.along <= street.Length() && at.across < street.HalfWidth())
            return true;
    }
    return false;
}

// Answers for one street at a time: near a junction a point can be on the pavement of one street
// and on the asphalt of another, so a true result here does not rule out OnAsphalt.
bool OnPavement(const CityLayout& city, Vector3 p) {
    for (const auto& street : city.Streets()) {
        StreetPlace at = PlaceOn(street, p);
        if (at.along >= 0 && at.along <= street.Length() && at.across >= street.HalfWidth() &&
            at.across <= street.HalfWidth() + city.PavementWidth())
            return true;
    }
    return false;
}

float FlatDistance(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// How near a point comes to a prop's solid, on the ground.
float DistanceToSolid(const Prop& prop, Vector3 p) {
    StreetPropPlan::Footprint f = StreetPropPlan::FootprintOf(prop.kind);
    // Undoing the turn and the centre offset makes the solid a rectangle lined up with the axes
    // around the origin, so each axis can be measured by itself.
    Vector3 local =
        Quaternion::Inverse(Quaternion::Euler(0, prop.heading, 0)) * (p - prop.position) - f.centre;
    // An axis on which the point lies within the solid adds nothing, so a point inside gives 0.
    // For a 2 by 4 footprint and a local point at x 4, z 6, dx is 3, dz is 4 and the distance is
    // 5.
    float dx = std::max(std::fabs(local.x) - f.size.x / 2, 0.f);
    float dz = std::max(std::fabs(local.z) - f.size.z / 2, 0.f);
    return std::hypot(dx, dz);
}

TEST(StreetProps, TheCityGetsEveryKindOfFurnitureInItsCentre) {
    std::map<Kind, int> centre;
    const CityLayout::District* district = GameCity().FindDistrict(0);
    ASSERT_NE(district, nullptr);
    // The centre is a fixed rectangle in world coordinates, so a layout that moves it needs new
    // bounds here.
    for (const Prop& prop : GameCityProps())
        if (prop.position.x > 450 && prop.position.x < 1060 && prop.position.z > -20 && prop.position.z < 430)
            ++centre[prop.kind];
    // A kind that was never counted is created as 0 by the map's operator[], so it fails with its
    // own number. The loop relies on the kinds being numbered from 0 up without gaps.
    for (int k = 0; k < StreetPropPlan::kKindCount; ++k)
        EXPECT_GT(centre[static_cast<Kind>(k)], 0) << "kind " << k;
}

TEST(StreetProps, EveryPropStandsOnAPavementAndNoneReachesTheRoad) {
    const CityLayout& city = GameCity();
    for (const Prop& prop : GameCityProps()) {
        // Testing the corners as well as the middle catches a prop whose position is fine but
        // whose turned solid sticks out. Both questions are asked because a corner could be on one
        // street's pavement and on a crossing street's asphalt.
        for (Vector3 p : GroundOutline(prop)) {
            EXPECT_FALSE(OnAsphalt(city, p))
                << "kind " << int(prop.kind) << " at " << prop.position.x << ", " << prop.position.z;
            EXPECT_TRUE(OnPavement(city, p))
                << "kind " << int(prop.kind) << " at " << prop.position.x << ", " << prop.position.z;
        }
        EXPECT_NEAR(prop.position.y, city.KerbHeight(), 1e-4f);
    }
}

// Parked cars stand along a kerb, nose to tail with the street, off every lane of either direction.
TEST(StreetProps, ParkedCarsLineTheKerbOutsideEveryTrafficLane) {
    const CityLayout& city = GameCity();
    int parked = 0;
    for (const Prop& prop : GameCityProps()) {
        if (prop.kind != Kind::ParkedCar)
            continue;
        ++parked;
        const CityLayout::Street* beside = nullptr;
        for (const auto& street : city.Streets()) {
            StreetPlace at = PlaceOn(street, prop.position);
            // The band reaches from the centre line to the outer edge of the pavement. Where
            // streets meet several can match, and the last in the list is kept.
            if (at.along >= 0 && at.along <= street.Length() &&
                at.across < street.HalfWidth() + city.PavementWidth())
                beside = &street;
        }
        ASSERT_NE(beside, nullptr);
        // The absolute value lets a car face either way along the street. A result within 0.001 of
        // 1 allows a slant of about 2.5 degrees.
        float turn = std::fabs(Vector3::Dot(CityLayout::HeadingDirection(prop.heading), beside->Direction()));
        EXPECT_NEAR(turn, 1.f, 1e-3f) << "a parked car stands across its street";
        // Lanes of all segments are tried, not just those of the street beside the car, since a
        // car near a corner could reach into a crossing one.
        for (size_t s = 0; s < city.Segments().size(); ++s) {
            const CityLayout::Street& street = city.Streets()[city.Segments()[s].street];
            for (int lane = 0; lane < street.lanes; ++lane)
                for (bool forward : {true, false}) {
                    CityLayout::LaneLine line = city.LaneOf(static_cast<int>(s), forward, lane);
                    Vector3 d = (line.end - line.start).normalized();
                    for (Vector3 p : GroundOutline(prop)) {
                        Vector3 rel = p - line.start;
                        float along = rel.x * d.x + rel.z * d.z;
                        float across = std::fabs(rel.x * d.z - rel.z * d.x);
                        // A point before the lane's start or past its end is not beside this lane,
                        // so its distance from the endless line through it means nothing.
                        if (along < 0 || along > Vector3::Distance(line.start, line.end))
                            continue;
                        EXPECT_GE(across, street.LaneWidth() / 2)
                            << "parked car at " << prop.position.x << ", " << prop.position.z << " in a lane";
                    }
                }
        }
    }
    // Without a minimum, a plan with no parked cars would pass because the loop had nothing to
    // check.
    EXPECT_GT(parked, 20);
}

// The route the autopilot and the minimap follow, turns included, keeps a car's width and a margin
// from every solid prop, between passenger places of every district.
TEST(StreetProps, RoutesBetweenPassengerPlacesPassClearOfEveryProp) {
    const CityLayout& city = GameCity();
    std::set<int> all;
    for (const auto& d : city.Districts())
        all.insert(d.number);
    StreetGraph graph(city, all);
    std::vector<Vector3> places = PassengerPlaceTables::Positions();
    for (int district : DistrictTables::Districts())
        for (Vector3 p : DistrictTables::Positions(district))
            places.push_back(p);
    // Props are sorted by position into cells 10 wide, so a sample is measured against nine cells
    // and not the whole city. The floor keeps negative coordinates in their own cell: -3 / 10 goes
    // to -1, where a plain cast would give 0. A prop outside the nine cells is positioned more
    // than 10 away, so the clearance of 1.5 is fully checked as long as no solid reaches 8.5 from
    // its position.
    std::map<std::pair<int, int>, std::vector<const Prop*>> grid;
    for (const Prop& prop : GameCityProps())
        grid[{static_cast<int>(std::floor(prop.position.x / 10)),
              static_cast<int>(std::floor(prop.position.z / 10))}]
            .push_back(&prop);
    constexpr float kClearance = 0.9f + 0.6f; // half a car, and room for its swing
    int routes = 0;
    for (size_t i = 0; i < places.size(); ++i) {
        // A fixed stride spreads the destinations over the list and gives the same pairs on each
        // run: with 100 places, place 3 goes to (3 * 37 + 11) % 100 = 22.
        auto route = graph.FindRoute(places[i], places[(i * 37 + 11) % places.size()]);
        if (!route)
            continue;
        ++routes;
        float nearest = 1e9f;
        Vector3 where;
        for (size_t w = 1; w < route->waypoints.size(); ++w) {
            Vector3 a = route->waypoints[w - 1], b = route->waypoints[w];
            // Rounding down makes the samples less than 1 apart: a stretch of 1.7 gets 3 steps of
            // about 0.57. At least one step is needed so that two waypoints on the same spot do
            // not divide by zero below.
            int steps = std::max(1, static_cast<int>(FlatDistance(a, b) / 0.5f));
            for (int k = 0; k <= steps; ++k) {
                Vector3 p = Vector3::Lerp(a, b, static_cast<float>(k) / static_cast<float>(steps));
                int gx = static_cast<int>(std::floor(p.x / 10)), gz = static_cast<int>(std::floor(p.z / 10));
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dz = -1; dz <= 1; ++dz) {
                        auto cell = grid.find({gx + dx, gz + dz});
                        if (cell == grid.end())
                            continue;
                        for (const Prop* prop : cell->second)
                            if (float d = DistanceToSolid(*prop, p); d < nearest) {
                                nearest = d;
                                where = p;
                            }
                    }
            }
        }
        // A route that meets no prop in its cells keeps the starting 1e9 and passes.
        EXPECT_GE(nearest, kClearance) << "route from place " << i << " passes " << nearest
                                       << " m from a prop at " << where.x << ", " << where.z;
    }
    // Pairs without a route are skipped above, so this keeps a graph that finds few routes from
    // passing unnoticed.
    EXPECT_GT(routes, static_cast<int>(places.size()) / 2);
}

// The furniture comes from the layout alone: a run's seed does not move a lamp.
TEST(StreetProps, TheSameLayoutGetsTheSameFurnitureWhateverTheRunsSeed) {
    Random::Seed(1);
    // Place is called directly, since GameCityProps would hand back one stored list and the
    // comparison would prove nothing.
    std::vector<Prop> first = StreetPropPlan::Place(GameCity());
    Random::Seed(987654);
    std::vector<Prop> second = StreetPropPlan::Place(GameCity());
    // Stops the test on a difference in length, so the loop cannot index past the end of the
    // second list.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].kind, second[i].kind);
        EXPECT_EQ(first[i].position, second[i].position);
        EXPECT_EQ(first[i].heading, second[i].heading);
    }
}

// Shelters and parked cars keep away from the kerb spots where passengers wait.
TEST(StreetProps, NoShelterOrParkedCarHidesAPassengerPlace) {
    for (const Prop& prop : GameCityProps()) {
        if (prop.kind != Kind::BusStop && prop.kind != Kind::ParkedCar)
            continue;
        // Measured from the edge of the solid, not from its position, so a long shelter must stand
        // further off than a short one.
        for (Vector3 place : PassengerPlaceTables::Positions())
            EXPECT_GT(DistanceToSolid(prop, place), 5.f);
    }
}

} // namespace
} // namespace kerbside
