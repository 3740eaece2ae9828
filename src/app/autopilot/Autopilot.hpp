#pragma once

#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/autopilot/AutopilotStats.hpp"
#include "app/autopilot/SnakeDriver.hpp"
#include "app/autopilot/TaxiDriver.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class Engine;

// The built-in player of headless runs and demos. It plays through the same controls a player
// uses: it presses the on-screen buttons and sets the driving axes; it never moves the car by hand.
// The city's trips are the TaxiDriver's, the snake track the SnakeDriver's; this hands each frame
// to the one whose scene is in play and closes advert cards.
class Autopilot {
  public:
    using RouteFinder = TaxiDriver::RouteFinder;

    // Finds a street route between two points; without one the autopilot drives straight at targets.
    void SetRouteFinder(RouteFinder finder) { m_taxi.SetRouteFinder(std::move(finder)); }
    // Plays the city as the keyboard player model (`--autopilot keys`).
    void UseKeys() { m_taxi.UseKeys(); }
    // One frame of play, before the engine's frame.
    void Drive(Engine& engine);
    // An advert card is up: close it when it lets us, watch rewarded videos to the end.
    void HandleAdvert();
    bool finished() const { return m_snake.finished(); }
    void FillReport(nlohmann::ordered_json& report) const { m_stats.FillReport(report); }
    // The route being driven now (the minimap draws it).
    const std::vector<Vector3>& route() const { return m_taxi.route(); }
    bool hasTarget() const { return m_taxi.hasTarget(); }
    Vector3 target() const { return m_taxi.target(); }

  private:
    AutopilotStats m_stats;
    TaxiDriver m_taxi{m_stats};
    SnakeDriver m_snake;
};

} // namespace kerbside
