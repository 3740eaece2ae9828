#include "scenes/CityGround.hpp"
#include "scenes/CityLayout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kerbside {
namespace {

struct Spot {
    std::string what;
    Vector3 position;
    float reach; // how far the thing spreads round its position
};

std::vector<Spot> SpotsOf(const CityLayout& city) {
    std::vector<Spot> spots;
    for (const auto& j : city.Junctions())
        spots.push_back({"junction", j.position, 0});
    for (const auto& b : city.Buildings())
        spots.push_back({"building", b.centre, std::hypot(b.sizeX, b.sizeZ) / 2});
    for (const auto& f : city.Fences())
        for (const auto& p : f.points)
            spots.push_back({"fence", p, 0});
    for (const auto& w : city.Walls()) {
        spots.push_back({"wall", w.start, 0});
        spots.push_back({"wall", w.end, 0});
    }
    for (const auto& w : city.WaterAreas()) {
        spots.push_back({"water", w.min, 0});
        spots.push_back({"water", w.max, 0});
    }
    for (const auto& d : city.Districts())
        for (const auto& p : d.area)
            spots.push_back({"district", p, 0});
    return spots;
}

// Growing the city past the ground would leave the car to fall through where grass is drawn: the
// ground has to be grown with it.
TEST(CityGround, ReachesFarPastEveryPartOfTheCity) {
    const CityLayout city = CityLayout::Load(CityLayout::DefaultPath());
    const auto spots = SpotsOf(city);
    ASSERT_GT(spots.size(), 100u);
    for (const Spot& s : spots) {
        const float inset = CityGround::kMargin + s.reach;
        EXPECT_TRUE(s.position.x - inset >= CityGround::kMinX && s.position.x + inset <= CityGround::kMaxX &&
                    s.position.z - inset >= CityGround::kMinZ && s.position.z + inset <= CityGround::kMaxZ)
            << s.what << " at " << s.position.x << ", " << s.position.z << " is within "
            << CityGround::kMargin << " m of the ground's edge";
    }
}

} // namespace
} // namespace kerbside
