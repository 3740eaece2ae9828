/*
 * Checks the city loader twice over: on small data files, where positions, lanes and error
 * messages are known exactly, and on the game's own city, where the rules of the map must hold.
 * Streets, junctions and segments refer to one another by index, so the tests look names up first
 * and then follow the indexes. For the game's city, GroundFlood turns district areas, walls and
 * barriers into a grid to see what ground is connected, and KerbStreetOf ties each passenger place
 * to a street lane.
 */
#include "scenes/CityLayout.hpp"

#include "districts/DistrictTables.hpp"
#include "places/PassengerPlaceTables.hpp"
#include "scenes/CityLayoutError.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>

namespace kerbside {
namespace {

// The trailing slash lets a file name be appended directly. The same string also starts the
// expected error messages, because the loader names the path it was given.
const std::string cityData = std::string(KERBSIDE_TEST_DATA_DIR) + "/city/";

// The game's city is loaded on first use and then shared by the tests, which can only read it. If
// loading throws, the static stays unset and the next call tries again, so each test that needs
// the city reports the failure itself.
const CityLayout& City() {
    static const CityLayout city = CityLayout::Load(CityLayout::DefaultPath());
    return city;
}

// ---- the loader

TEST(CityLayoutLoader, ReadsASmallCity) {
    const auto city = CityLayout::Load(cityData + "tiny-city.json");
    EXPECT_EQ(city.Streets().size(), 12u);
    EXPECT_EQ(city.Junctions().size(), 15u);
    EXPECT_EQ(city.Segments().size(), 19u); // a stretch between each pair of neighbouring junctions
    EXPECT_FLOAT_EQ(city.PavementWidth(), 3);
    ASSERT_NE(city.FindDistrict(1), nullptr);
    ASSERT_TRUE(city.FindDistrict(1)->stop.has_value());
    EXPECT_FALSE(city.FindDistrict(0)->stop.has_value());
    // Stop zones are junction indexes, so the expected value is looked up by id and does not
    // depend on the order of entries in the file.
    EXPECT_EQ(city.StopZones(), std::vector<int>{city.FindJunction("c1r1")});
}

TEST(CityLayoutLoader, PlacesFramedEntriesInTheWorld) {
    // The frame is turned a quarter round about (300, 0): its z axis points along world +x.
    const auto city = CityLayout::Load(cityData + "tiny-city.json");
    // The pivot is at (300, 0), so this junction lies 100 along world z and nowhere along x.
    // Swapped axes or a turn in the wrong sense would put it somewhere else, for instance at z =
    // -100. The small tolerance absorbs the rounding of the rotation.
    const Vector3 e1 = city.Junctions()[city.FindJunction("e1")].position;
    EXPECT_NEAR(e1.x, 300, 1e-3);
    EXPECT_NEAR(e1.z, 100, 1e-3);
    const auto& tower = city.Buildings()[1];
    EXPECT_NEAR(tower.centre.x, 340, 1e-3);
    EXPECT_NEAR(tower.centre.z, 50, 1e-3);
    // The rotation is checked in world degrees as well, since a box that is moved but not turned
    // would cover different ground.
    EXPECT_FLOAT_EQ(tower.rotation, 90);
}

TEST(CityLayoutLoader, MeasuresJunctionBoxesAlongEachStreet) {
    const auto city = CityLayout::Load(cityData + "tiny-city.json");
    // clearFrom and clearTo are the lengths the junction boxes take off the two ends of a segment.
    // They are set by the streets being crossed, so one segment can have a different value at each
    // end.
    for (const auto& segment : city.Segments()) {
        const auto& street = city.Streets()[segment.street];
        SCOPED_TRACE(street.name);
        if (street.name == "stub") {
            EXPECT_FLOAT_EQ(segment.clearFrom, 4); // the crossing street's half width
            EXPECT_FLOAT_EQ(segment.clearTo, 0);   // a dead end
        }
        if (street.name == "r1" && city.Junctions()[segment.from].id == "c0r1") {
            EXPECT_FLOAT_EQ(segment.clearFrom, 4);
            EXPECT_FLOAT_EQ(segment.clearTo, 4);
        }
    }
}

TEST(CityLayoutLoader, LanesRunOnTheRightOfTheirTraffic) {
    const auto city = CityLayout::Load(cityData + "tiny-city.json");
    // The segment is found by its end junctions because its index follows from how the loader
    // splits streets. It stays -1 when nothing matches, and the assertion below stops the test
    // before that is used as an index.
    int segment = -1; // c1 from c1r0 (100, 0) north to c1r1 (100, 100)
    for (std::size_t s = 0; s < city.Segments().size(); ++s)
        if (city.Junctions()[city.Segments()[s].from].id == "c1r0" &&
            city.Junctions()[city.Segments()[s].to].id == "c1r1")
            segment = static_cast<int>(s);
    ASSERT_GE(segment, 0);
    // The flag picks the direction: true runs from the segment's first junction to its second,
    // false runs back. Each lane lies 2 to the right of its own traffic, so x is 102 going north
    // and 98 going south. The junction boxes take 4 off each end, which turns 0 to 100 into 4 to
    // 96.
    const auto north = city.LaneOf(segment, true, 0);
    const auto south = city.LaneOf(segment, false, 0);
    EXPECT_EQ(north.start, (Vector3{102, 0, 4}));
    EXPECT_EQ(north.end, (Vector3{102, 0, 96}));
    EXPECT_EQ(south.start, (Vector3{98, 0, 96}));
    EXPECT_EQ(south.end, (Vector3{98, 0, 4}));
}

TEST(CityLayoutLoader, ReadsTheStopAndItsBarrier) {
    const auto city = CityLayout::Load(cityData + "tiny-city.json");
    // The entry street and outer junction are stored as indexes, so they are compared through the
    // names they lead to. Heading 90 points along world +x, from the junction into the district.
    const auto& stop = *city.FindDistrict(1)->stop;
    EXPECT_EQ(city.Streets()[stop.entryStreet].name, "east.entry");
    EXPECT_EQ(city.Junctions()[stop.outerJunction].id, "c2r1");
    EXPECT_FLOAT_EQ(stop.heading, 90);
    EXPECT_NEAR(stop.barrierDistance, 20, 1e-3);
}

// The file name also becomes part of the test name, so it must begin with "fault-", end in ".json"
// and appear only once in the table.
struct Fault {
    const char* file;
    const char* message; // what follows "<file>: "
};

// Each entry pairs a data file with the complaint it must cause. The text is matched as a prefix,
// so an entry may stop early where the rest comes from the JSON parser, as "not valid JSON" does,
// or spell out the detail where that matters.
const Fault faults[] = {
    {"fault-not-json.json", "not valid JSON"},
    {"fault-number-beyond-double.json", "not valid JSON (number overflow parsing '1e999')"},
    {"fault-lanes-beyond-signed.json", "streets[0].lanes: number out of range"},
    {"fault-too-many-buildings.json", "buildings: more than 5000 entries"},
    {"fault-bad-width.json", "streets[1]: width must be positive"},
    {"fault-width-as-text.json", "streets[1].width: expected a number"},
    {"fault-misspelt-key.json", "streets[0]: unknown key \"widht\""},
    {"fault-missing-junction.json", "streets[2].junctions[1]: no junction \"nowhere\""},
    {"fault-second-junction-id.json", "junctions[3].id: a second junction \"c0r0\""},
    {"fault-lonely-junction.json", "junctions[15] (lonely): no street passes through it"},
    {"fault-unknown-frame.json", "junctions[11].frame: no frame \"twisted\""},
    {"fault-unknown-district.json", "streets[0].district: no district 7"},
    {"fault-crooked-street.json",
     "streets[0] (r0): junction c1r0 is off the straight line from c0r0 to c2r0"},
    {"fault-swallowed-stretch.json",
     "streets[0] (r0): the stretch from c0r0 to c1r0 is swallowed by its junctions"},
    {"fault-crossing-without-junction.json",
     "streets[12] (cut): crosses streets[0] (r0) away from a junction"},
    {"fault-district-leak.json", "junctions[8] (c2r2): streets of districts 0 and 1 meet here"},
    {"fault-missing-stop.json", "districts[1]: missing \"stop\""},
    {"fault-stop-off-street.json", "districts[1].stop.at: not on its entry street east.entry"},
    {"fault-stop-facing-out.json",
     "districts[1].stop.heading: must point along east.entry into the district"},
    {"fault-barrier-before-stop.json",
     "districts[1].stop.barrier: must cross east.entry between the stop and the district"},
    {"fault-barrier-too-short.json",
     "districts[1].stop.barrier: must span the road and both pavements of east.entry"},
    {"fault-building-on-street.json", "buildings[0]: stands on street c0"},
    {"fault-water-without-bridge.json", "streets[6] (stub): crosses the water \"pond\" but is not a bridge"},
};

class CityLayoutFaults : public testing::TestWithParam<Fault> {};

// Reaching FAIL means no exception came. Only CityLayoutError is caught here, so an exception of
// another type that escapes the loader fails the test too.
TEST_P(CityLayoutFaults, NameTheFileAndTheEntry) {
    const std::string path = cityData + GetParam().file;
    try {
        CityLayout::Load(path);
        FAIL() << "loaded without complaint";
    } catch (const CityLayoutError& error) {
        const std::string expected = path + ": " + GetParam().message;
        // Cutting the message to the expected length makes this a prefix check. A message shorter
        // than expected is left whole by substr and simply compares unequal, and the full text is
        // printed on failure.
        EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(EachClassOfFault, CityLayoutFaults, testing::ValuesIn(faults), [](const auto& test) {
    std::string name = test.param.file;
    // The 11 is the length of "fault-" (6) plus ".json" (5). For "fault-bad-width.json", 20
    // characters long, this takes 9 characters from position 6 and gives "bad-width". The hyphens
    // are then replaced because test names may hold only letters, digits and underscores.
    name = name.substr(6, name.size() - 11); // "fault-" ... ".json"
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

TEST(CityLayoutLoader, MissingFileIsNamed) {
    try {
        CityLayout::Load(cityData + "no-such-city.json");
        FAIL() << "loaded without complaint";
    } catch (const CityLayoutError& error) {
        // Here the whole message is compared, including the system's own text for a missing file.
        EXPECT_EQ(std::string(error.what()),
                  cityData + "no-such-city.json: cannot be read (No such file or directory)");
    }
}

TEST(CityLayoutLoader, TextInMemoryIsNamedByItsSource) {
    try {
        // An array is valid JSON, so this gets past the parser and fails on the shape of the root.
        // The second argument stands where a path would stand in the message.
        CityLayout::Parse("[]", "inline");
        FAIL() << "loaded without complaint";
    } catch (const CityLayoutError& error) {
        EXPECT_EQ(std::string(error.what()), "inline: expected an object");
    }
}

// ---- the game's city

TEST(GameCity, HasEveryDistrictWithAStopButTheCentre) {
    std::set<int> numbers;
    for (const auto& district : City().Districts()) {
        numbers.insert(district.number);
        // Comparing two booleans checks both directions: the centre must have no stop, and a
        // district with any other number must have one.
        EXPECT_EQ(district.stop.has_value(), district.number != 0) << district.number;
    }
    EXPECT_EQ(numbers, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 8}));
}

TEST(GameCity, BridgeLeadsWestOverTheRiverIntoDistrictFive) {
    const auto& city = City();
    // This has to be an assertion, because the next line takes element 0.
    ASSERT_EQ(city.WaterAreas().size(), 1u);
    const auto& river = city.WaterAreas()[0];
    int bridges = 0;
    for (const auto& street : city.Streets()) {
        if (!street.bridge)
            continue;
        ++bridges;
        EXPECT_EQ(street.district, 5);
        // The street may be stored in either direction, so its ends are ordered by x first. One
        // must lie beyond each bank for the bridge to span the whole river.
        EXPECT_LT(std::min(street.start.x, street.end.x), river.min.x);
        EXPECT_GT(std::max(street.start.x, street.end.x), river.max.x);
    }
    EXPECT_EQ(bridges, 1);
    // With exactly one bridge in the city, this also means that the bridge counted above is the
    // entry street of district 5.
    EXPECT_EQ(city.Streets()[city.FindDistrict(5)->stop->entryStreet].bridge, true);
}

TEST(GameCity, WestGridIsTurnedLikeItsPlaces) {
    // Streets over the bridge run at 12.06 degrees off the centre's grid.
    for (int district : {5, 6, 8}) {
        for (const auto& street : City().Streets()) {
            if (street.district != district || street.bridge)
                continue;
            const float heading = CityLayout::HeadingOf(street.Direction());
            // Folds the heading into one quarter turn, so streets along and across the grid give
            // the same value. The inner fmod keeps the sign, hence the added 90 and the second
            // fmod: 102.06 gives 0, while 12.055 gives about 89.995. That is why values just under
            // 90 are accepted along with those near 0.
            const float turned = std::fmod(std::fmod(heading - 12.06f, 90.f) + 90.f, 90.f);
            EXPECT_TRUE(turned < 0.01f || turned > 89.99f) << street.name << " heading " << heading;
        }
    }
}

TEST(GameCity, BallSquareHoldsTheBallSpot) {
    // Only x and z are compared with the squares; the height plays no part.
    const Vector3 ball{719.42f, 1, 492};
    bool held = false;
    for (const auto& square : City().Squares())
        held = held || (square.district == 4 && std::fabs(ball.x - square.centre.x) < square.sizeX / 2 &&
                        std::fabs(ball.z - square.centre.z) < square.sizeZ / 2);
    EXPECT_TRUE(held);
}

TEST(GameCity, CentreHasStopZonesAtCrossings) {
    const auto& city = City();
    EXPECT_GE(city.StopZones().size(), 3u);
    for (int junction : city.StopZones()) {
        // A stop zone counts as a crossing when at least two streets list its junction, and all of
        // those streets must belong to the centre.
        int streets = 0;
        for (const auto& street : city.Streets())
            if (std::count(street.junctions.begin(), street.junctions.end(), junction)) {
                ++streets;
                EXPECT_EQ(street.district, 0);
            }
        EXPECT_GE(streets, 2) << city.Junctions()[junction].id;
    }
}

TEST(GameCity, HasBuildingsInEveryDistrictButTheBallSquare) {
    std::set<int> built;
    for (const auto& building : City().Buildings())
        built.insert(building.district);
    // District 4 is left out of the list, so the test neither requires nor forbids buildings
    // there.
    for (int district : {0, 1, 2, 3, 5, 6, 8})
        EXPECT_TRUE(built.count(district)) << district;
}

// The ground at one-metre cells: open inside the district areas, closed along walls and the
// barriers of closed districts. A flood from the centre shows what a car could reach off-road.
class GroundFlood {
  public:
    // The order matters: areas are opened first, then walls and closed barriers are stamped over
    // them. Filling an area later would reopen the cells under a wall. Barriers of districts in
    // the open set are not stamped at all.
    GroundFlood(const CityLayout& city, const std::set<int>& open) {
        for (const auto& district : city.Districts())
            for (const auto& p : district.area) {
                // The margin of 2 is wider than the 0.8 that Stamp spreads, so a wall along the
                // outermost edge still fits in the grid and a blocked rim remains around the city.
                m_minX = std::min(m_minX, p.x - 2);
                m_minZ = std::min(m_minZ, p.z - 2);
                m_maxX = std::max(m_maxX, p.x + 2);
                m_maxZ = std::max(m_maxZ, p.z + 2);
            }
        // An area from 0 to 100 gives bounds of -2 and 102, and so 105 cells.
        m_width = static_cast<int>(m_maxX - m_minX) + 1;
        m_depth = static_cast<int>(m_maxZ - m_minZ) + 1;
        m_cells.assign(static_cast<std::size_t>(m_width) * m_depth, blocked);
        for (const auto& district : city.Districts())
            FillArea(district.area);
        for (const auto& wall : city.Walls())
            Stamp(wall.start, wall.end);
        for (const auto& district : city.Districts())
            if (district.stop && !open.count(district.number))
                Stamp(district.stop->barrierStart, district.stop->barrierEnd);
    }

    // The starting cell is marked without looking at its state, so the caller has to pass a point
    // on open ground for the result to mean anything.
    void FloodFrom(Vector3 p) {
        std::vector<int> queue{Index(p)};
        m_cells[queue[0]] = reached;
        // The queue grows while it is walked, so it is read by index: push_back may move the
        // elements and would invalidate an iterator. Cells are marked when queued, not when
        // visited, so none enters twice and the loop ends.
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int cell = queue[head], x = cell % m_width, z = cell / m_width;
            for (auto [dx, dz] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                // The check is made on x and z separately because cell numbers run on from row to
                // row: one step right from the last column would otherwise land in the first
                // column of the next row.
                if (x + dx < 0 || x + dx >= m_width || z + dz < 0 || z + dz >= m_depth)
                    continue;
                const int next = cell + dx + dz * m_width;
                // Anything but free is skipped, which covers walls and cells already reached.
                if (m_cells[next] != free)
                    continue;
                m_cells[next] = reached;
                queue.push_back(next);
            }
        }
    }

    // A point outside the grid is answered for the nearest edge cell, because Index clamps.
    bool Reached(Vector3 p) const { return m_cells[Index(p)] == reached; }

  private:
    enum Cell : unsigned char { blocked, free, reached };

    int Index(Vector3 p) const {
        const int x = std::clamp(static_cast<int>(std::floor(p.x - m_minX)), 0, m_width - 1);
        const int z = std::clamp(static_cast<int>(std::floor(p.z - m_minZ)), 0, m_depth - 1);
        return x + z * m_width;
    }

    void FillArea(const std::vector<Vector3>& area) {
        for (int z = 0; z < m_depth; ++z) {
            // Each row is sampled at the middle of its cells, and the same half metre is used for
            // x below, so a cell is opened when its centre lies inside the area.
            const float wz = m_minZ + z + 0.5f;
            std::vector<float> crossings;
            // j trails i and starts at the last point, so the edge that closes the outline is
            // included. An edge counts only if its ends lie on different sides of the row, so a
            // level edge is skipped and the division below never has a zero divisor.
            for (std::size_t i = 0, j = area.size() - 1; i < area.size(); j = i++)
                if ((area[i].z > wz) != (area[j].z > wz))
                    crossings.push_back(area[i].x +
                                        (wz - area[i].z) * (area[j].x - area[i].x) / (area[j].z - area[i].z));
            std::sort(crossings.begin(), crossings.end());
            // Sorted crossings pair up as entry and exit, which also handles outlines with
            // notches. With m_minX = -2 and crossings at 10 and 13, x starts at ceil(11.5) = 12
            // and ends at 14, the cells centred on 10.5, 11.5 and 12.5.
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2)
                for (int x = static_cast<int>(std::ceil(crossings[k] - m_minX - 0.5f));
                     x + m_minX + 0.5f < crossings[k + 1] && x < m_width; ++x)
                    if (x >= 0)
                        m_cells[x + z * m_width] = free;
        }
    }

    // A line thick enough that no four-way step slips through it.
    void Stamp(Vector3 a, Vector3 b) {
        const int steps = static_cast<int>(Vector3::Distance(a, b) * 4) + 1;
        for (int i = 0; i <= steps; ++i) {
            const Vector3 p = a + (b - a) * (static_cast<float>(i) / steps);
            // The offsets are less than a cell apart, so the nine points leave no unmarked cell
            // between them.
            for (float dx : {-0.8f, 0.f, 0.8f})
                for (float dz : {-0.8f, 0.f, 0.8f})
                    m_cells[Index(p + Vector3{dx, 0, dz})] = blocked;
        }
    }

    // The bounds start inside out, so the first area point replaces all four.
    float m_minX = 1e9f, m_minZ = 1e9f, m_maxX = -1e9f, m_maxZ = -1e9f;
    int m_width = 0, m_depth = 0;
    std::vector<Cell> m_cells;
};

TEST(GameCity, WallsAndBarriersSealTheClosedDistricts) {
    const auto& city = City();
    // An empty open set keeps every stop's barrier in place.
    GroundFlood ground(city, {});
    ground.FloodFrom(PassengerPlaceTables::Positions()[0]);
    // Only the junctions of the centre's own streets can be reached, including those where a
    // fenced entry street leaves the centre.
    std::set<int> centre;
    for (const auto& street : city.Streets())
        if (street.district == 0)
            centre.insert(street.junctions.begin(), street.junctions.end());
    // Equality catches faults both ways: a junction reached through a gap in the walls, and a
    // centre junction that is cut off.
    for (std::size_t j = 0; j < city.Junctions().size(); ++j)
        EXPECT_EQ(ground.Reached(city.Junctions()[j].position), centre.count(static_cast<int>(j)) > 0)
            << city.Junctions()[j].id;
}

TEST(GameCity, WithEveryDistrictOpenTheGroundIsOneCity) {
    const auto& city = City();
    // These are all the districts that have a stop. The walls are still stamped, so each entry
    // road must pass through a real gap in them.
    GroundFlood ground(city, {1, 2, 3, 4, 5, 6, 8});
    ground.FloodFrom(PassengerPlaceTables::Positions()[0]);
    for (const auto& junction : city.Junctions())
        EXPECT_TRUE(ground.Reached(junction.position)) << junction.id;
}

// ---- every passenger place at a kerb

// The street whose kerb lane holds the place: running along its heading, with the place right
// of the centre line in the lane at the kerb, clear of the junction boxes.
std::optional<std::string> KerbStreetOf(const CityLayout& city, Vector3 place, float heading, int district) {
    // Right is taken from the place's heading and not from the segment's direction, so a segment
    // stored either way round gives the same answer.
    const Vector3 facing = CityLayout::HeadingDirection(heading);
    const Vector3 right = CityLayout::RightOf(facing);
    for (const auto& segment : city.Segments()) {
        const auto& street = city.Streets()[segment.street];
        if (street.district != district)
            continue;
        const Vector3 a = city.Junctions()[segment.from].position, b = city.Junctions()[segment.to].position;
        const Vector3 along = (b - a).normalized();
        const float alignment = along.x * facing.x + along.z * facing.z;
        // The absolute value accepts traffic in both directions, and the limit allows the heading
        // to be half a degree off the street.
        if (std::fabs(alignment) < std::cos(0.5f * 3.14159265f / 180))
            continue;
        const Vector3 offset{place.x - a.x, 0, place.z - a.z};
        // The projection on the street gives the distance from the segment's first junction, which
        // can be compared directly with the lengths taken by the junction boxes.
        const float distance = offset.x * along.x + offset.z * along.z;
        if (distance < segment.clearFrom || distance > segment.Length(city) - segment.clearTo)
            continue;
        const Vector3 centre = a + along * distance;
        const float toRight = (place.x - centre.x) * right.x + (place.z - centre.z) * right.z;
        // In the kerb lane, and on the kerb's side of the carriageway's middle.
        const float inner = std::max(street.HalfWidth() - street.LaneWidth(), street.HalfWidth() / 2);
        // With a half width and a lane width of 4, inner is max(0, 2) = 2, so a place from 2 to 4
        // right of the centre line passes, give or take a centimetre. A place on the left gives a
        // negative value and fails.
        if (toRight >= inner - 0.01f && toRight <= street.HalfWidth() + 0.01f)
            return street.name;
    }
    return std::nullopt;
}

void ExpectAtKerbs(const std::vector<Vector3>& positions, const std::vector<Vector3>& rotations,
                   int district) {
    // A failed assertion leaves only this helper, before the loop can read past the shorter table;
    // the calling test goes on to its next district.
    ASSERT_EQ(positions.size(), rotations.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        EXPECT_TRUE(KerbStreetOf(City(), positions[i], rotations[i].y, district))
            << "district " << district << " place " << i << " at (" << positions[i].x << ", "
            << positions[i].z << ") heading " << rotations[i].y;
}

TEST(GameCity, CentrePlacesStandInKerbLanes) {
    ExpectAtKerbs(PassengerPlaceTables::Positions(), PassengerPlaceTables::Rotations(), 0);
}

TEST(GameCity, DistrictPlacesStandInKerbLanesOfTheirDistrict) {
    for (int district : DistrictTables::Districts())
        ExpectAtKerbs(DistrictTables::Positions(district), DistrictTables::Rotations(district), district);
}

TEST(GameCity, KerbCheckRejectsTheWrongSideAndTheWrongDistrict) {
    // The check itself: place 0 turned round stands on the left of its traffic.
    const Vector3 place = PassengerPlaceTables::Positions()[0];
    EXPECT_TRUE(KerbStreetOf(City(), place, 0, 0));
    // Turning round flips the right-hand side, so the same spot gets a negative distance and no
    // longer lies in a kerb lane.
    EXPECT_FALSE(KerbStreetOf(City(), place, 180, 0));
    EXPECT_FALSE(KerbStreetOf(City(), place, 0, 1));
    EXPECT_FALSE(KerbStreetOf(City(), place + Vector3{3, 0, 0}, 0, 0));    // on the pavement
    EXPECT_FALSE(KerbStreetOf(City(), place - Vector3{3.5f, 0, 0}, 0, 0)); // on the centre line
}

} // namespace
} // namespace kerbside
