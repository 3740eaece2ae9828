#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/Vector3.hpp"

namespace kerbside {

// Named input axes and buttons, fed from outside (the window, the autopilot, tests) and read by
// the game: "Vertical" (throttle), "Horizontal" (steering), "Mouse X", "Mouse Y". A name once
// fed keeps its entry, so that feeding and reading every frame allocates nothing.
class Input {
  public:
    // Everything that was fed in: what a recording keeps of each frame.
    struct Snapshot {
        std::map<std::string, float> axes;
        std::set<std::string> held;
        Vector3 acceleration;
        bool touchInUse = false;

        bool operator==(const Snapshot&) const = default;
    };

    static float GetAxis(std::string_view name);
    static void SetAxis(std::string_view name, float value);
    static bool GetButton(std::string_view name);
    // True only in the frame the button went down.
    static bool GetButtonDown(std::string_view name);
    static void SetButton(std::string_view name, bool down);
    // The device's acceleration in g (tilt steering); zero where there is none.
    static Vector3 acceleration();
    static void SetAcceleration(Vector3 a);
    // Whether the player drives by touch: the window sets it at a touch and clears it at a key or
    // a gamepad, and the on-screen controls are drawn only while it holds.
    static bool touchInUse();
    static void SetTouchInUse(bool inUse);
    static Snapshot Capture();
    // Feeds a snapshot in as it was fed the first time: buttons it holds that are up now go down
    // this frame, buttons it lacks are let go.
    static void Restore(const Snapshot& snapshot);
    // Forgets every axis and button (a new test, a new run).
    static void Reset();
    // Called by the frame loop at the end of each frame: "down" lasts one frame.
    static void EndFrame();
};

} // namespace kerbside
