#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/Vector3.hpp"
#include "scenes/StreetGraph.hpp"

namespace kerbside {

// Street routes in the city for the autopilot and the minimap, over the districts the player has
// opened so far (read from the progress store each time, since a purchase opens one at once).
class CityRoutes {
  public:
    explicit CityRoutes(const CityLayout& layout) : m_layout(&layout) {}

    // Waypoints along the kerb lanes from one point to another; empty when there is no way.
    std::vector<Vector3> Find(Vector3 from, Vector3 to, float fromHeading);
    // How many routes have been looked for so far: a frame that plans one builds a new route.
    long long searches() const { return m_searches; }
    const StreetGraph& Graph();
    const CityLayout& layout() const { return *m_layout; }

  private:
    std::set<int> OpenDistricts() const;

    const CityLayout* m_layout;
    std::map<std::set<int>, std::unique_ptr<StreetGraph>> m_graphs;
    long long m_searches = 0;
};

} // namespace kerbside
