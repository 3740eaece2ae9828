/*
 * Names each traffic event and its fields as compile-time constants. NxVehicleAI emits
 * traffic_red_stop, traffic_green_go and traffic_hidden through string literals of its own, so a
 * renamed event or field has to be changed there too.
 */
#pragma once

#include "core/EventType.hpp"

namespace kerbside::TrafficEvents {

// The traffic's cars (docs/events.md says what each field holds).
inline constexpr EventType kSpawn{"traffic_spawn", "vehicle", "spawn_point"};
inline constexpr EventType kRedStop{"traffic_red_stop", "vehicle", "light"};
inline constexpr EventType kGreenGo{"traffic_green_go", "vehicle", "light"};
inline constexpr EventType kDeadlock{"traffic_deadlock", "vehicle", "drives_past", "waited_s"};
// NxVehicleAI gives "far" or "dead end" as the reason.
inline constexpr EventType kHidden{"traffic_hidden", "vehicle", "why"};
inline constexpr EventType kDestroyed{"traffic_destroyed", "vehicle", "volume"};
inline constexpr EventType kPlayerCollision{"traffic_player_collision", "vehicle"};

} // namespace kerbside::TrafficEvents
