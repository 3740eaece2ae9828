#pragma once

#include <memory>

namespace kerbside {

class CityLayout;
class Engine;

// Scenes 1 and 2: the city from its layout, the player's taxi on a street of the centre, the hub,
// the stop zones at crossings and every district stop. Scene 2 adds the traffic.
class CityScene {
  public:
    static void Build(Engine& engine, bool withTraffic);
    // Only what the city looks like: its static meshes, with no solids and nothing that plays
    // (the main menu shows it behind its buttons).
    static void BuildScenery(Engine& engine);
    // The city's layout, read once from assets/city.json (throws CityLayoutError when it is bad).
    static const CityLayout& Layout();
};

} // namespace kerbside
