#pragma once

#include <memory>
#include <vector>

#include "scenes/StreetPropPlan.hpp"

namespace kerbside {

class CityLayout;
class Engine;

// Puts the street furniture into a city scene: the look (a StreetFurniture the renderer batches)
// and, unless only scenery is wanted, a solid for each post, trunk, bench, shelter and parked car.
class StreetPropBuilder {
  public:
    // The plan of the game's city, worked out once.
    static const std::shared_ptr<const std::vector<StreetPropPlan::Prop>>&
    CityProps(const CityLayout& layout);
    static void BuildLook(Engine& engine,
                          const std::shared_ptr<const std::vector<StreetPropPlan::Prop>>& props);
    // The people walking the pavements: only seen, never solid.
    static void BuildPedestrians(Engine& engine, const CityLayout& layout);
    // The posts, signs and benches among them give way to a car (LooseStreetProps).
    static void BuildSolids(Engine& engine,
                            const std::shared_ptr<const std::vector<StreetPropPlan::Prop>>& props);
};

} // namespace kerbside
