#pragma once

#include "core/Vector3.hpp"
#include "hud/HudLayout.hpp"

#include <array>
#include <vector>

namespace kerbside {

// How the minimap shows the world: centred on the car, north (+z) up and east (+x) to the right.
// The world is left-handed (x is to the right of a body facing +z), so with east on the right
// whatever lies to the car's right lies to the right of its arrow, and a car turning right (its
// heading growing) turns the arrow clockwise. Everything that draws or reports the map goes
// through here, so the map, its arrow and the trace agree.
class MinimapProjection {
  public:
    struct Point {
        float x = 0, y = 0;
    };

    MinimapProjection(Vector3 centre, float spanMetres, const ScreenRect& map);

    // Window pixels of a world point (off the map when it is further than half the span).
    Point ToMap(Vector3 world) const;
    float pixelsPerMetre() const { return m_pixelsPerMetre; }
    Point centre() const { return {m_map.centreX(), m_map.centreY()}; }

    // The angle the car's arrow is drawn at, degrees clockwise from up in [0, 360), for a heading
    // in degrees (0 faces +z, 90 faces +x).
    static float ArrowAngle(float headingDegrees);
    // The arrow at the map's centre, `size` pixels from centre to tip: a dart with a notched tail
    // (tip, right wing, notch, left wing) that cannot be read as pointing any other way.
    std::array<Point, 4> Arrow(float headingDegrees, float size) const;

    // The route as the map draws it: from the car, leaving the way the car faces. A planned route
    // begins at the nearest point of a lane, which is behind the car once it has rolled past that
    // lane's end into a junction; those first points (up to `reach` metres away) are left out.
    static std::vector<Vector3> RouteFromCar(const std::vector<Vector3>& route, Vector3 car,
                                             float headingDegrees, float reach = 30);
    // The same in the list itself, which keeps its room from one frame to the next.
    static void StartRouteAtCar(std::vector<Vector3>& route, Vector3 car, float headingDegrees,
                                float reach = 30);

  private:
    Vector3 m_centre;
    ScreenRect m_map;
    float m_pixelsPerMetre;
};

} // namespace kerbside
