#pragma once

#include "core/EventType.hpp"

namespace kerbside::AdvertEvents {

// The adverts (docs/events.md says what each field holds).
inline constexpr EventType kInterstitial{"interstitial", "shown"};
inline constexpr EventType kVideoReward{"video_reward", "added", "coins"};

} // namespace kerbside::AdvertEvents
