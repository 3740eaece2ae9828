#pragma once

#include "core/EventType.hpp"

namespace kerbside::DistrictEvents {

// The start-up information panel and the districts' stops (docs/events.md says what each field
// holds).
inline constexpr EventType kInfoPanel{"info_panel", "shown"};
inline constexpr EventType kBought{"district_bought", "district", "price", "coins", "places"};
inline constexpr EventType kPurchaseRefused{"purchase_refused", "district", "price", "coins"};

} // namespace kerbside::DistrictEvents
