/*
 * Pins down two parallel tables, the position and the rotation of each passenger place, which are
 * paired by index. Some tests compare entries with exact literals, others check rules across the
 * whole table, such as shared kerb lines, allowed headings and distances between places. Moving a
 * single place can therefore break several tests at once, and the distance checks show whether the
 * new layout still works.
 */
#include "places/PassengerPlaceTables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace kerbside {
namespace {

// Bound during static initialisation, before any test runs, and shared by all the tests here.
const auto& positions = PassengerPlaceTables::Positions();
const auto& rotations = PassengerPlaceTables::Rotations();

TEST(PassengerPlaceTables, HoldSixtySixPairedPlaces) {
    EXPECT_EQ(positions.size(), 66u);
    EXPECT_EQ(rotations.size(), positions.size());
    EXPECT_EQ(PassengerPlaceTables::placeCount, 66);
}

// Places the streets were laid out around; they must not move.
struct LandmarkPlace {
    int place;
    Vector3 position;
    Vector3 rotation;
};

TEST(PassengerPlaceTables, LandmarkPlacesAreExact) {
    const LandmarkPlace rows[] = {
        {0, {490, 0.3f, -3}, {-90, 0, 90}},           {4, {574, 0.3f, 22.05f}, {-90, 180, 90}},
        {7, {543, 0.3f, 45.33f}, {-90, 90, 0}},       {10, {555, 0.1f, 51}, {-90, -90, 0}},
        {11, {630.2f, 0.3f, 83}, {-90, 0, 0}},        {19, {460.58f, 0.3f, 184.49f}, {-90, 0, 0}},
        {26, {730, 0.3f, 157.2f}, {-90, 90, 0}},      {42, {831.45f, 0.3f, 96}, {-90, 180, 0}},
        {59, {993.65f, 0.3f, 217.75f}, {-90, 90, 0}}, {65, {1058.14f, 0.3f, 413}, {-90, 0, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("place " + std::to_string(row.place));
        EXPECT_EQ(positions[row.place], row.position);
        EXPECT_EQ(rotations[row.place], row.rotation);
    }
}

TEST(PassengerPlaceTables, PositionsSpanTheCentreExactly) {
    auto byX = [](Vector3 a, Vector3 b) { return a.x < b.x; };
    auto byZ = [](Vector3 a, Vector3 b) { return a.z < b.z; };
    // The extremes come from entries also listed as landmarks: place 19 has the smallest x, place
    // 0 the smallest z, and place 65 the largest of both.
    EXPECT_EQ(std::min_element(positions.begin(), positions.end(), byX)->x, 460.58f);
    EXPECT_EQ(std::max_element(positions.begin(), positions.end(), byX)->x, 1058.14f);
    EXPECT_EQ(std::min_element(positions.begin(), positions.end(), byZ)->z, -3.f);
    EXPECT_EQ(std::max_element(positions.begin(), positions.end(), byZ)->z, 413.f);
}

TEST(PassengerPlaceTables, HeightAndRotationFollowTheForm) {
    // Headings are compared as exact floats, so 270 would fail although it points the same way as
    // -90.
    const std::set<float> headings{0.f, 90.f, 180.f, -90.f};
    for (std::size_t i = 0; i < positions.size(); ++i) {
        SCOPED_TRACE("place " + std::to_string(i));
        EXPECT_EQ(positions[i].y, i == 10 ? 0.1f : 0.3f);
        EXPECT_EQ(rotations[i].x, -90.f);
        EXPECT_TRUE(headings.count(rotations[i].y)) << rotations[i].y;
        EXPECT_EQ(rotations[i].z, i <= 6 ? 90.f : 0.f);
    }
}

TEST(PassengerPlaceTables, RunsShareTheirKerbLineAndRotation) {
    for (int i = 19; i <= 23; ++i) {
        EXPECT_EQ(positions[i].x, 460.58f) << i;
        EXPECT_EQ(rotations[i], rotations[19]) << i;
    }
    for (int i = 26; i <= 30; ++i) {
        EXPECT_EQ(positions[i].z, 157.2f) << i;
        EXPECT_EQ(rotations[i], rotations[26]) << i;
    }
}

// Counts the places at least 300 away that can be drawn as destinations. Place 65 can be a start
// but is never counted as a destination, and the start itself drops out at distance 0.
int FarPlaces(std::size_t place) {
    int far = 0;
    for (std::size_t j = 0; j <= 64; ++j)
        if (Vector3::Distance(positions[place], positions[j]) >= 300)
            ++far;
    return far;
}

// A destination is drawn among places 0 to 64 and must be at least 300 m away; six such places
// make a miss in 66 draws rare.
TEST(PassengerPlaceTables, EveryPlaceHasSixFarDestinations) {
    for (std::size_t i = 0; i < positions.size(); ++i)
        EXPECT_GE(FarPlaces(i), 6) << "place " << i;
}

TEST(PassengerPlaceTables, PlacesTwentySixAndThirtyFourHaveExactlySix) {
    // These two places sit right at the minimum, so moving any of their six far places closer than
    // 300 breaks the rule above.
    EXPECT_EQ(FarPlaces(26), 6);
    EXPECT_EQ(FarPlaces(34), 6);
}

TEST(PassengerPlaceTables, LongestDistanceIsAbout704) {
    float longest = 0;
    for (const auto& a : positions)
        for (const auto& b : positions)
            longest = std::max(longest, Vector3::Distance(a, b));
    EXPECT_NEAR(longest, 704, 0.5);
}

TEST(PassengerPlaceTables, NoTwoPlacesShareASpot) {
    // Starting j after i visits each pair once, 66 * 65 / 2 = 2145 pairs, and never compares a
    // place with itself.
    for (std::size_t i = 0; i < positions.size(); ++i)
        for (std::size_t j = i + 1; j < positions.size(); ++j)
            EXPECT_GT(Vector3::Distance(positions[i], positions[j]), 5) << i << " and " << j;
}

} // namespace
} // namespace kerbside
