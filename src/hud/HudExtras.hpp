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
    // The target is the destination (else the waiting passenger).
    bool targetIsDestination = false;
    // The coins the trip pays once its destination is placed; negative while it is not.
    int fare = -1;
    std::vector<Vector3> route;
    std::vector<StreetSegment> streets;
    // Metres across the minimap.
    float minimapSpan = 320;
    // The top-left corner under the pause button; the speedometer at the bottom middle, low enough
    // to leave the road ahead clear.
    RectLayout minimapRect{0, 0, 140, 260, 240, 240};
    RectLayout speedometerRect{0.5f, 1, 0, -110, 260, 140};
    // Under the trip's text at the top middle: how far the target is and what the trip pays.
    RectLayout readoutRect{0.5f, 0, 0, 235, 900, 50};
    // Along the minimap's lower edge, over what lies behind the car: the route's next turn and how
    // far it is ("→ 40 м"). Below the map the reward video's button may stand.
    RectLayout turnCueRect{0, 0, 140, 352, 240, 56};
    // The keys, along the bottom under the speedometer, while the on-screen controls are hidden.
    RectLayout keyHintsRect{0.5f, 1, 0, -20, 1060, 30};
    // The snake mode's race against the best run: "Призрак +1.3 с" under the score, empty hides it;
    // green while the car is ahead of its ghost, red while behind.
    std::string ghostGap;
    bool aheadOfGhost = false;
    RectLayout ghostGapRect{0.5f, 0, 0, 295, 600, 56}; // clear of the score's line above it
    // Shown in every scene, above the widgets, when the game plays without saving; empty hides it.
    std::string storeNotice;
    // A thin line along the top edge, above every scene's labels and panels (the box fits the text).
    RectLayout storeNoticeRect{0.5f, 0, 0, 21, 0, 36};
};

} // namespace kerbside
