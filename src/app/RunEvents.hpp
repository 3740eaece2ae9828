#pragma once

#include "core/EventType.hpp"

namespace kerbside::RunEvents {

// The run itself (docs/events.md says what each field holds).
inline constexpr EventType kSceneLoaded{"scene_loaded", "scene"};

} // namespace kerbside::RunEvents
