#pragma once

#include "core/Mesh.hpp"
#include "scenes/FigurePose.hpp"
#include "scenes/StreetPropPlan.hpp"

namespace kerbside {

// The low-poly look of the street furniture and of the people, each a few dozen triangles, built
// around the prop's position with its front along +z. A vertex whose colour has alpha below one
// takes the tint of its copy (the paint of a parked car, a tree's shade, a walker's clothes).
class StreetPropMeshes {
  public:
    static Mesh Prop(StreetPropPlan::Kind kind);
    // A part of a figure hanging from its joint (see FigurePose), in the colour given.
    static Mesh FigurePart(FigurePose::Part part, Color color);
    // Marks a colour as one the copy's tint replaces.
    static constexpr Color Paintable(Color c) { return {c.r, c.g, c.b, 0.5f}; }
};

} // namespace kerbside
