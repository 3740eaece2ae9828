#pragma once

#include "core/EventType.hpp"

namespace kerbside::TaxiEvents {

// A trip from the request to the delivery (docs/events.md says what each field holds).
inline constexpr EventType kRequest{"request"};
inline constexpr EventType kCancel{"cancel"};
inline constexpr EventType kPassengerPlaced{"passenger_placed", "place", "position", "car"};
inline constexpr EventType kPassengerNotPlaced{"passenger_not_placed"};
inline constexpr EventType kPickup{"pickup", "place"};
inline constexpr EventType kDestinationPlaced{"destination_placed", "place", "position", "length"};
inline constexpr EventType kDestinationNotPlaced{"destination_not_placed"};
inline constexpr EventType kDelivery{"delivery", "length", "reward", "coins"};
inline constexpr EventType kPowerLevel{"power_level", "level", "top_speed", "torque"};

} // namespace kerbside::TaxiEvents
