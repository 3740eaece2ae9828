#pragma once

#include "core/Vector3.hpp"

#include <vector>

namespace kerbside {

class Controller;

// The one way a district's places join the hub's passenger tables, whether the district is opened
// again at scene start (Saves) or bought at its stop (DistrictGate): two new arrays of the summed
// length, the old places at their indices, the district's places after them in table order.
class PassengerTableAppend {
  public:
    // Both new tables take their length from the position tables. Should a rotation table be
    // shorter than its position table (broken data), the missing rotations are zero rather than
    // read past its end.
    static void Append(Controller& hub, const std::vector<Vector3>& positions,
                       const std::vector<Vector3>& rotations);
};

} // namespace kerbside
