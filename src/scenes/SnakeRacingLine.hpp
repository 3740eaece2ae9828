#pragma once

#include <vector>

#include "core/Vector3.hpp"

namespace kerbside {

class Engine;

// The line the autopilot drives on the snake track from where the car is: through the middle of
// each stick's gate ahead, and past each crate on the side of the gate after it, from a little
// before the crate to a little after. It keeps its lists between calls, so planning again every
// frame allocates nothing once they have grown to the track's size.
class SnakeRacingLine {
  public:
    const std::vector<Vector3>& Plan(const Engine& engine, Vector3 from, float within = 200);

  private:
    struct Point {
        float ahead;
        Vector3 at;
    };
    struct Crate {
        float ahead;
        Vector3 centre;
        float depth; // across the road
    };

    void FindGates(const Engine& engine, Vector3 from, float within);
    void FindCrates(const Engine& engine, Vector3 from, float within);

    std::vector<Point> m_gates;
    std::vector<Crate> m_crates;
    std::vector<Point> m_points;
    std::vector<Vector3> m_line;
};

} // namespace kerbside
