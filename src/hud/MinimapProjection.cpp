/*
 * Turns world positions and headings into minimap pixels, and trims a planned route so that its
 * line starts at the car. Points and arrow share one centre and one convention, north up and
 * headings growing clockwise, so a sign changed in one has to be changed in the other.
 */
#include "hud/MinimapProjection.hpp"

#include "core/Mathf.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {

MinimapProjection::MinimapProjection(Vector3 centre, float spanMetres, const ScreenRect& map)
    : m_centre(centre), m_map(map), m_pixelsPerMetre(map.width / std::max(spanMetres, 1.f)) {}

MinimapProjection::Point MinimapProjection::ToMap(Vector3 world) const {
    // East to the right, north up: screen y grows downwards.
    return {m_map.centreX() + (world.x - m_centre.x) * m_pixelsPerMetre,
            m_map.centreY() - (world.z - m_centre.z) * m_pixelsPerMetre};
}

float MinimapProjection::ArrowAngle(float headingDegrees) {
    if (!std::isfinite(headingDegrees))
        return 0;
    float angle = std::fmod(headingDegrees, 360.f);
    if (angle < 0)
        angle += 360;
    // Adding 360 to a tiny negative angle can round to exactly 360, which is folded back to 0.
    return angle >= 360 ? 0.f : angle;
}

std::array<MinimapProjection::Point, 4> MinimapProjection::Arrow(float headingDegrees, float size) const {
    float radians = ArrowAngle(headingDegrees) * Mathf::Deg2Rad;
    // Clockwise from up on a screen whose y grows downwards.
    float fx = std::sin(radians), fy = -std::cos(radians);
    float rx = -fy, ry = fx;
    Point c = centre();
    auto at = [&](float ahead, float right) {
        return Point{c.x + (fx * ahead + rx * right) * size, c.y + (fy * ahead + ry * right) * size};
    };
    return {at(1, 0), at(-0.7f, 0.62f), at(-0.3f, 0), at(-0.7f, -0.62f)};
}

std::vector<Vector3> MinimapProjection::RouteFromCar(const std::vector<Vector3>& route, Vector3 car,
                                                     float headingDegrees, float reach) {
    std::vector<Vector3> drawn;
    // Room for the car's point too, so the insert in StartRouteAtCar needs no second allocation.
    drawn.reserve(route.size() + 1);
    drawn = route;
    StartRouteAtCar(drawn, car, headingDegrees, reach);
    return drawn;
}

void MinimapProjection::StartRouteAtCar(std::vector<Vector3>& route, Vector3 car, float headingDegrees,
                                        float reach) {
    if (route.empty())
        return;
    float radians = headingDegrees * Mathf::Deg2Rad;
    Vector3 forward{std::sin(radians), 0, std::cos(radians)};
    size_t first = 0;
    // Leading points level with or behind the car are dropped while within reach, but the last
    // point stays. For a car at z 0 facing +z, points at z -5, -1 and 10 become the car and 10.
    while (first + 1 < route.size()) {
        Vector3 offset = route[first] - car;
        offset.y = 0;
        if (Vector3::Dot(offset, forward) > 0 || offset.magnitude() > reach)
            break;
        ++first;
    }
    route.erase(route.begin(), route.begin() + static_cast<std::ptrdiff_t>(first));
    route.insert(route.begin(), car);
}

} // namespace kerbside
