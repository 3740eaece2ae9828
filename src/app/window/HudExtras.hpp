#pragma once

#include "core/Vector3.hpp"
#include "core/Widget.hpp"

#include <string>
#include <vector>

namespace kerbside {

// One street of the minimap: a centre line and its width in metres.
struct StreetSegment {
    Vector3 from, to;
    float width = 8;
};

// What the window shows in city scenes on top of the game's own widgets: a speedometer and a
// north-up minimap of the open streets with the car, the current target and the route to it. The
// runner fills it every frame; `show` false hides both.
struct HudExtras {
    bool show = false;
    float speedKmh = 0; // negative while backing up
    Vector3 carPosition;
    // Rotation of the car about y in degrees: 0 faces +z (north on the map), 90 faces +x (east).
    float carHeadingDegrees = 0;
    bool hasTarget = false;
    Vector3 targetPosition;
    std::vector<Vector3> route;
    std::vector<StreetSegment> streets;
    // Metres across the minimap.
    float minimapSpan = 320;
    // Left of the screen between the pause row and the steering controls, clear of the trip buttons.
    RectLayout minimapRect{0, 0, 200, 350, 340, 340};
    RectLayout speedometerRect{0.5f, 1, 0, -95, 280, 150};
    // Shown in every scene, above the widgets, when the game plays without saving; empty hides it.
    std::string storeNotice;
    // A thin line along the top edge, above every scene's labels and panels (the box fits the text).
    RectLayout storeNoticeRect{0.5f, 0, 0, 21, 0, 36};
};

} // namespace kerbside
