#pragma once

#include "core/Vector3.hpp"

#include <vector>

namespace kerbside {

// The passenger places that each buyable district brings, one constant table pair per district.
// `Saves` (re-opening at scene start) and `DistrictGate` (a purchase) both read these, so the
// two ways of opening a district append the same places.
class DistrictTables {
  public:
    // Districts that have a table, in the order the start-up load appends them: 1, 2, 3, 5, 6, 8.
    static const std::vector<int>& Districts();
    static bool HasTable(int district);
    // Kerb spots of the district (world positions); empty for a district without a table.
    static const std::vector<Vector3>& Positions(int district);
    // Marker rotations (Euler degrees) paired by index with Positions; empty likewise.
    static const std::vector<Vector3>& Rotations(int district);
};

} // namespace kerbside
