#pragma once

#include "hud/HudLayout.hpp"

#include <imgui.h>

namespace kerbside {

// The corners of a HUD rectangle as ImGui's draw lists take them.
inline ImVec2 TopLeft(const ScreenRect& r) {
    return {r.x, r.y};
}
inline ImVec2 BottomRight(const ScreenRect& r) {
    return {r.right(), r.bottom()};
}

} // namespace kerbside
