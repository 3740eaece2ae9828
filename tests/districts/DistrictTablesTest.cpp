/*
 * Guards the hand-placed position and rotation tables of the districts against accidental edits.
 * Positions and rotations are parallel lists: the same index in both describes one place. The
 * tests go from coarse to fine, first which districts have tables, then sizes, headings and
 * extents, then height, and last the exact values of chosen entries. A deliberate change to a
 * table therefore usually needs matching changes in the expectations here.
 */
#include "districts/DistrictTables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kerbside {
namespace {

// The expected outline of one district's table: its number of entries, the distinct headings in
// use and the bounds of its positions on the ground plane.
struct DistrictForm {
    int district;
    std::size_t entries;
    std::set<float> headings;
    float minX, maxX, minZ, maxZ;
};

// Headings are compared as plain numbers, so -90 and 270 count as different even though they face
// the same way.
const DistrictForm forms[] = {
    {1, 54, {-90, 90, 180, 0}, 930.54f, 1228.55f, 21.93f, 443.69f},
    {2, 50, {-90, 90, 180}, 1249, 1444.61f, -3, 316.54f},
    {3, 24, {-90, 90, 0}, 1482, 1701.85f, -119, 316.54f},
    {5, 11, {12.06f, 192.06f}, -407.44f, -135.98f, 107.11f, 223.6f},
    {6, 5, {12.06f}, 22.8f, 29.38f, -186.72f, -88.25f},
    {8, 18, {282.06f, 102.06f, 192.06f}, -932.12f, -499.12f, 116.8f, 421.38f},
};

TEST(DistrictTables, DistrictsWithTablesInAppendOrder) {
    // The order matters as well as the members, because the vectors are compared element by
    // element.
    EXPECT_EQ(DistrictTables::Districts(), (std::vector<int>{1, 2, 3, 5, 6, 8}));
}

TEST(DistrictTables, DistrictsWithoutTablesGiveNoPlaces) {
    // Covers the gaps at 4 and 7, both sides of the range and a negative number. Asking for such a
    // district must give empty lists, so callers can loop over the result without checking
    // HasTable first.
    for (int district : {0, 4, 7, 9, -1}) {
        SCOPED_TRACE("district " + std::to_string(district));
        EXPECT_FALSE(DistrictTables::HasTable(district));
        EXPECT_TRUE(DistrictTables::Positions(district).empty());
        EXPECT_TRUE(DistrictTables::Rotations(district).empty());
    }
}

TEST(DistrictTables, SizesHeadingsAndExtents) {
    std::size_t total = 0;
    for (const auto& form : forms) {
        SCOPED_TRACE("district " + std::to_string(form.district));
        // Stops the whole test when a table is missing, as the size and extent checks after it
        // would have nothing to work on.
        ASSERT_TRUE(DistrictTables::HasTable(form.district));
        const auto& positions = DistrictTables::Positions(form.district);
        const auto& rotations = DistrictTables::Rotations(form.district);
        EXPECT_EQ(positions.size(), form.entries);
        EXPECT_EQ(rotations.size(), form.entries);
        total += positions.size();

        // The set drops repeats, so equality means that every expected heading occurs at least
        // once and no other does. It says nothing of which entry has which heading; the landmark
        // rows do that.
        std::set<float> headings;
        for (const auto& rotation : rotations) {
            // Only the turn about y differs between places; the x and z angles are the same
            // throughout.
            EXPECT_EQ(rotation.x, -90.f);
            EXPECT_EQ(rotation.z, 0.f);
            headings.insert(rotation.y);
        }
        EXPECT_EQ(headings, form.headings);

        // Each comparison looks at one axis, so the four extremes may come from four different
        // entries. Moving an inner place goes unnoticed here, but moving an outermost one fails.
        auto byX = [](Vector3 a, Vector3 b) { return a.x < b.x; };
        auto byZ = [](Vector3 a, Vector3 b) { return a.z < b.z; };
        EXPECT_EQ(std::min_element(positions.begin(), positions.end(), byX)->x, form.minX);
        EXPECT_EQ(std::max_element(positions.begin(), positions.end(), byX)->x, form.maxX);
        EXPECT_EQ(std::min_element(positions.begin(), positions.end(), byZ)->z, form.minZ);
        EXPECT_EQ(std::max_element(positions.begin(), positions.end(), byZ)->z, form.maxZ);
    }
    // The sum of the entries column: 54 + 50 + 24 + 11 + 5 + 18.
    EXPECT_EQ(total, 162u);
}

TEST(DistrictTables, PlacesStandAtKerbHeight) {
    for (const auto& form : forms) {
        const auto& positions = DistrictTables::Positions(form.district);
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // Two places in district 5 stand lower than the rest. They are picked out by index, so
            // inserting or removing an entry before them breaks this test.
            const bool lowKerb = form.district == 5 && (i == 9 || i == 10);
            EXPECT_EQ(positions[i].y, lowKerb ? 0.1f : 0.3f)
                << "district " << form.district << " entry " << i;
        }
    }
}

// Places the streets were laid out around; they must not move.
struct LandmarkPlace {
    // The entry is a zero-based index into both lists of the district, so the order of a table is
    // fixed along with its values.
    int district;
    int entry;
    Vector3 position;
    float heading;
};

TEST(DistrictTables, LandmarkPlacesAreExact) {
    // Some rows also sit on the bounds given in forms: district 1 entry 2 has the smallest z,
    // 21.93, and district 8 entry 12 the smallest x, -932.12. Moving one of those means updating
    // both tables. District 6 is listed in full.
    const LandmarkPlace rows[] = {
        {1, 0, {1030, 0.3f, 22.02f}, -90},
        {1, 1, {1039, 0.3f, 22.02f}, -90},
        {1, 2, {1083, 0.3f, 21.93f}, -90},
        {1, 3, {1094, 0.3f, 21.93f}, -90},
        {1, 4, {1104, 0.3f, 21.93f}, -90},
        {1, 5, {1013, 0.3f, 46.4f}, 90},
        {1, 10, {931.86f, 0.3f, 59}, 180},
        {1, 24, {1193.1f, 0.3f, 119}, 0},
        {1, 45, {1218.93f, 0.3f, 443.69f}, 180},
        {2, 0, {1249, 0.3f, 168.45f}, -90},
        {2, 20, {1348, 0.3f, -3}, 90},
        {3, 0, {1501, 0.3f, 316.54f}, -90},
        {3, 23, {1701.85f, 0.3f, -119}, 0},
        {5, 0, {-317.51f, 0.3f, 166.7f}, 12.06f},
        {5, 9, {-135.98f, 0.1f, 135.96f}, 192.06f},
        {5, 10, {-142.11f, 0.1f, 107.11f}, 192.06f},
        {6, 0, {28.39f, 0.3f, -88.25f}, 12.06f},
        {6, 1, {26.51f, 0.3f, -97.65f}, 12.06f},
        {6, 2, {29.38f, 0.3f, -150.95f}, 12.06f},
        {6, 3, {26.75f, 0.3f, -165.79f}, 12.06f},
        {6, 4, {22.8f, 0.3f, -186.72f}, 12.06f},
        {8, 0, {-499.12f, 0.3f, 144.48f}, 282.06f},
        {8, 4, {-565.03f, 0.3f, 157.33f}, 102.06f},
        {8, 12, {-932.12f, 0.3f, 248}, 192.06f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("district " + std::to_string(row.district) + " entry " + std::to_string(row.entry));
        // Indexing is unchecked, so a row's entry must be below the size of its district's table.
        EXPECT_EQ(DistrictTables::Positions(row.district)[row.entry], row.position);
        EXPECT_EQ(DistrictTables::Rotations(row.district)[row.entry], (Vector3{-90, row.heading, 0}));
    }
}

} // namespace
} // namespace kerbside
