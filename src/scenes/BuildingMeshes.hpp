#pragma once

#include "core/Mesh.hpp"
#include "scenes/CityLayout.hpp"

#include <cstddef>

namespace kerbside {

// A city building as it is drawn: walls marked with a facade look (window bays and floors to
// fit its size, shops and doors at street level), a roof with a parapet and, on some, boxes of
// machinery. Looks and colours follow the district and differ from one building to the next.
class BuildingMeshes {
  public:
    // In world space; index is the building's place in the layout.
    static Mesh Building(const CityLayout::Building& building, size_t index);
    // The facade look of a building (1 and up, as Mesh::SurfaceMark::style).
    static int LookOf(int district, size_t index);
};

} // namespace kerbside
