#pragma once

#include "core/EventType.hpp"

namespace kerbside::SnakeEvents {

// A snake run from the countdown to its end (docs/events.md says what each field holds).
inline constexpr EventType kStart{"snake_start", "stay_time", "coins"};
inline constexpr EventType kRelease{"snake_release", "stay_time"};
inline constexpr EventType kPickup{"snake_pickup", "score", "stay_time"};
inline constexpr EventType kTrackPiece{"track_piece", "stored", "destroyed", "position"};
inline constexpr EventType kGameOver{"snake_game_over", "cause", "score", "rate", "coins", "record"};

} // namespace kerbside::SnakeEvents
