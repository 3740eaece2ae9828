/*
 * Turns the city layout into a list of zebra crossings. Of walks the street segments, trims each
 * to the clear stretch between its junction boxes and adds up to two crossings, one per end, if
 * RoomForCrossings accepts that stretch.
 */
#include "scenes/CrossingPlan.hpp"

#include "scenes/CityLayout.hpp"

namespace kerbside {

bool CrossingPlan::RoomForCrossings(float stretchLength) {
    // With kRoom at 5.7 this asks for more than 17.4: both ends' markings and 6 of plain road
    // between them.
    return stretchLength > 2 * kRoom + 6;
}

std::vector<CrossingPlan::Crossing> CrossingPlan::Of(const CityLayout& layout) {
    std::vector<Crossing> crossings;
    for (const CityLayout::Segment& segment : layout.Segments()) {
        const CityLayout::Street& street = layout.Streets()[static_cast<size_t>(segment.street)];
        const Vector3 a = layout.Junctions()[static_cast<size_t>(segment.from)].position;
        const Vector3 b = layout.Junctions()[static_cast<size_t>(segment.to)].position;
        const Vector3 dir = (b - a).normalized();
        const Vector3 start = a + dir * segment.clearFrom, finish = b - dir * segment.clearTo;
        if (!RoomForCrossings(Vector3::Distance(start, finish)))
            continue;
        // A street end with no junction box (a dead end) has no crossing.
        for (int end = 0; end < 2; ++end) {
            if ((end == 0 ? segment.clearFrom : segment.clearTo) <= 1)
                continue;
            Crossing c;
            c.junction = end == 0 ? segment.from : segment.to;
            c.street = segment.street;
            c.inward = end == 0 ? dir : dir * -1.f;
            // The middle lies 0.8 + 1.6 = 2.4 from the box, measured inward from either end.
            c.middle = (end == 0 ? start : finish) + c.inward * (kInset + kLength / 2);
            c.across = CityLayout::RightOf(dir);
            c.halfWidth = street.HalfWidth();
            crossings.push_back(c);
        }
    }
    return crossings;
}

} // namespace kerbside
