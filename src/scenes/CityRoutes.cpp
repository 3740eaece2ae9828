/*
 * Finds routes over a street graph chosen by the set of open districts. Graphs are built on first
 * use and kept, so a newly opened district gets its own graph while references to earlier ones
 * stay valid.
 */
#include "scenes/CityRoutes.hpp"

#include "core/SettingsStore.hpp"
#include "districts/DistrictGate.hpp"

namespace kerbside {

// District 0 is open without any stored key.
std::set<int> CityRoutes::OpenDistricts() const {
    std::set<int> open{0};
    for (const auto& district : m_layout->Districts()) {
        const char* key = DistrictGate::KeyOf(district.number);
        if (key && SettingsStore::Current().GetInt(key, 0) == 1)
            open.insert(district.number);
    }
    return open;
}

const StreetGraph& CityRoutes::Graph() {
    std::set<int> open = OpenDistricts();
    auto& graph = m_graphs[open];
    if (!graph)
        graph = std::make_unique<StreetGraph>(*m_layout, open);
    return *graph;
}

std::vector<Vector3> CityRoutes::Find(Vector3 from, Vector3 to, float fromHeading) {
    ++m_searches;
    auto route = Graph().FindRoute(from, to, fromHeading);
    if (!route)
        return {};
    return route->waypoints;
}

} // namespace kerbside
