#pragma once

#include <vector>

#include "core/Input.hpp"
#include "hud/PointerRouter.hpp"

namespace kerbside {

// What one frame of the game got from the player: the frame time the engine was stepped with, the
// axes and buttons as the game reads them, and what the pointers did to the widgets and the advert
// card — everything a replay needs to play the frame again without a window.
struct FrameInput {
    double seconds = 0;
    Input::Snapshot controls;
    std::vector<PointerEvent> pointers;
};

} // namespace kerbside
