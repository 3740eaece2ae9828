#pragma once

#include <vector>

#include "core/Vector3.hpp"

namespace kerbside {

class CityLayout;

// Where the zebra crossings lie: across every street end that meets a junction, on a stretch long
// enough for a crossing and a stop line at both ends. The road markings are drawn from it and the
// people who cross the road walk it, so both always agree.
class CrossingPlan {
  public:
    // The stripes begin this far from the junction's box and run this far along the street; the
    // stop line lies this far before them.
    static constexpr float kInset = 0.8f;
    static constexpr float kLength = 3.2f;
    static constexpr float kStopLineGap = 1.2f;
    // What the stripes, the stop line and a little clear road take at one street end.
    static constexpr float kRoom = kInset + kLength + kStopLineGap + 0.5f;

    struct Crossing {
        int junction = -1;
        int street = -1;
        Vector3 middle;      // of the stripes, on the road's centre line
        Vector3 inward;      // along the street, away from the junction
        Vector3 across;      // from one kerb to the other
        float halfWidth = 0; // kerb to the centre line
        // The ends of a walk over it, each a step onto the pavement.
        Vector3 SideA() const { return middle + across * (halfWidth + 0.8f); }
        Vector3 SideB() const { return middle - across * (halfWidth + 0.8f); }
    };

    // Whether a stretch of street (kerb-clear length between its junction boxes) has room for
    // crossings at its ends.
    static bool RoomForCrossings(float stretchLength);
    static std::vector<Crossing> Of(const CityLayout& layout);
};

} // namespace kerbside
