#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/DriveInput.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

// What the player does this frame, fed from outside (the window, the autopilot, a replay, tests)
// and read by the game: the drive (to the car), the look (to the cameras), named buttons and the
// device's tilt.
class Input {
  public:
    // Everything that was fed in, as a recording keeps each frame: the drive and the look under
    // their axis names (RecordingAxisNames), the handbrake among the held buttons.
    struct Snapshot {
        std::map<std::string, float> axes;
        std::set<std::string> held;
        Vector3 acceleration;
        bool touchInUse = false;

        bool operator==(const Snapshot&) const = default;
    };

    // What the player asks of the car; the window and the autopilot write it whole each frame.
    static DriveInput& drive();
    static LookInput& look();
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
