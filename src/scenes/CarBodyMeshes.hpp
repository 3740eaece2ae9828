#pragma once

#include "core/Mesh.hpp"

#include <vector>

namespace kerbside {

// Low-poly car bodies drawn from a few cross-sections along the car: each section is a trapezoid
// (its bottom and top heights and half-widths), and neighbouring sections are joined by flat faces,
// so a bonnet slopes to the windscreen and a cabin narrows to its roof. Visual only: the solids the
// physics sees are set elsewhere and stay boxes.
class CarBodyMeshes {
  public:
    struct Section {
        float z;
        float bottom, top;
        float bottomHalfWidth, topHalfWidth;
    };
    // The colours of one stretch between two sections: its top face, its two sides, its underside.
    struct Paint {
        Color top, sides, bottom;
    };

    // Joins the sections (ordered from the back, lowest z, to the front) with faces painted stretch
    // by stretch (paints.size() == sections.size() - 1); the two ends are closed in endColor.
    static Mesh Loft(const std::vector<Section>& sections, const std::vector<Paint>& paints, Color endColor);
    // A dark half-disc on each side of the body over a wheel at (z, height) of this radius: the arch
    // the wheel turns in. `halfWidth` is where the body's side is.
    static Mesh WheelArches(float z, float height, float radius, float halfWidth, Color color);
    // A tyre with a rim and spokes, the axle along x and centred on the hub, so its turning shows.
    static Mesh SpokedWheel(float radius, float width, Color tyre, Color rim);
    // The taxi: low bonnet, glass cabin with a yellow roof, a short boot, bumpers, arches, the
    // chequered band along its sides.
    static Mesh Taxi(Color paint);
};

} // namespace kerbside
