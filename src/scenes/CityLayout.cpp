/*
 * Loads the city plan and answers questions about it. Load reads the file up to a size limit and
 * hands the text to Parse, which leaves the checking to CityLayoutReader, so a layout from either
 * has passed the same checks. The lookups are linear searches that return the first match.
 */
#include "scenes/CityLayout.hpp"

#include "scenes/AssetFolder.hpp"

#include "scenes/CityLayoutError.hpp"
#include "scenes/CityLayoutReader.hpp"

#include "core/SmallFileReader.hpp"

#include <cmath>

namespace kerbside {
namespace {

// Far above the game's city (about 50 KiB), far below what could swamp the game.
constexpr std::size_t kLargestFile = 4 * SmallFileReader::kOneMebibyte;

} // namespace

float CityLayout::Segment::Length(const CityLayout& layout) const {
    return Vector3::Distance(layout.m_junctions[from].position, layout.m_junctions[to].position);
}

CityLayout CityLayout::Load(const std::string& path) {
    std::string text, why;
    if (!SmallFileReader::Read(path, kLargestFile, text, why))
        throw CityLayoutError(path + ": cannot be read (" + why + ")");
    return Parse(text, path);
}

CityLayout CityLayout::Parse(const std::string& text, const std::string& sourceName) {
    return CityLayoutReader::Read(text, sourceName);
}

std::string CityLayout::DefaultPath() {
    return (AssetFolder::Path() / "city.json").string();
}

// Driving backward swaps the ends and their clearances, and RightOf then points to the other side.
// On a street 8 wide with one lane each way, LaneOffset(0) is 4 - 4 * 0.5 = 2; along +z the
// forward lane lies at x = +2 and the backward one at x = -2. The indices are not range-checked.
CityLayout::LaneLine CityLayout::LaneOf(int segment, bool forward, int lane) const {
    const Segment& stretch = m_segments[segment];
    const Street& street = m_streets[stretch.street];
    const Vector3 from = m_junctions[forward ? stretch.from : stretch.to].position;
    const Vector3 to = m_junctions[forward ? stretch.to : stretch.from].position;
    const Vector3 along = (to - from).normalized();
    const Vector3 side = RightOf(along) * street.LaneOffset(lane);
    const float clearStart = forward ? stretch.clearFrom : stretch.clearTo;
    const float clearEnd = forward ? stretch.clearTo : stretch.clearFrom;
    return {from + along * clearStart + side, to - along * clearEnd + side};
}

const CityLayout::District* CityLayout::FindDistrict(int number) const {
    for (const auto& district : m_districts)
        if (district.number == number)
            return &district;
    return nullptr;
}

int CityLayout::FindStreet(const std::string& name) const {
    for (std::size_t i = 0; i < m_streets.size(); ++i)
        if (m_streets[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int CityLayout::FindJunction(const std::string& id) const {
    for (std::size_t i = 0; i < m_junctions.size(); ++i)
        if (m_junctions[i].id == id)
            return static_cast<int>(i);
    return -1;
}

Vector3 CityLayout::HeadingDirection(float headingDegrees) {
    const double radians = headingDegrees * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(std::sin(radians)), 0, static_cast<float>(std::cos(radians))};
}

// Takes x before z, so +z gives 0 and +x gives 90, the inverse of HeadingDirection. The result
// lies between -180 and 180, and the vector's length does not matter.
float CityLayout::HeadingOf(Vector3 direction) {
    return static_cast<float>(std::atan2(direction.x, direction.z) * 180.0 / 3.14159265358979323846);
}

} // namespace kerbside
