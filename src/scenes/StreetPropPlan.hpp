#pragma once

#include "core/Vector3.hpp"

#include <cstdint>
#include <vector>

namespace kerbside {

class CityLayout;

// Where the street furniture stands: lamps, trees, benches, bus stops, signs before junctions and
// cars parked up on the pavement, all worked out from the city's layout alone, so every run and
// both city scenes see the same streets.
//
// A pavement is split across: the strip by the kerb carries the furniture and the parked cars,
// the strip by the buildings is kept free for the people walking (see WalkwayOffset).
class StreetPropPlan {
  public:
    enum class Kind : std::uint8_t {
        Lamp,
        Tree,
        Bench,
        BusStop,
        GiveWaySign,
        PrioritySign,
        ParkedCar,
        Count
    };
    static constexpr int kKindCount = static_cast<int>(Kind::Count);

    struct Prop {
        Kind kind = Kind::Lamp;
        Vector3 position;         // on the pavement's top, y = the kerb's height
        float heading = 0;        // degrees; the prop's +z, its front, faces this way
        std::uint8_t variant = 0; // a paint or a look among the kind's few
    };

    // A prop's solid: a box with its base on the pavement, `size` across (x), up and along (z)
    // before the heading turns it.
    struct Footprint {
        Vector3 size;
        Vector3 centre; // of the box, relative to the prop's position, before the turn
    };

    static std::vector<Prop> Place(const CityLayout& layout);
    static Footprint FootprintOf(Kind kind);
    // How far from the kerb (into the pavement) the free walking strip runs.
    static float WalkwayNear(const CityLayout& layout);
    static float WalkwayFar(const CityLayout& layout);
};

} // namespace kerbside
