#pragma once

#include "core/Mesh.hpp"

namespace kerbside {

// Simple shapes the scenes are built from, centred on the origin unless said otherwise.
class MeshFactory {
  public:
    static Mesh Box(Vector3 size, Color color);
    // Upright along y, from y = 0 to y = height.
    static Mesh Cylinder(float radius, float height, int segments, Color color);
    // A flat ring on the ground plane (y from 0 to height) between two radii.
    static Mesh Ring(float innerRadius, float outerRadius, float height, int segments, Color color);
    static Mesh Sphere(float radius, int rings, int segments, Color color);
    // A flat rectangle on the ground plane facing up.
    static Mesh Quad(float width, float depth, Color color);
    // An arrow on the ground plane pointing along +z.
    static Mesh Arrow(float length, float width, float height, Color color);
};

} // namespace kerbside
