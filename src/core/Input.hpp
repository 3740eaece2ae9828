#pragma once

#include <string>

#include "core/Vector3.hpp"

namespace kerbside {

// Named input axes and buttons, fed from outside (the window, the autopilot, tests) and read by
// the game: "Vertical" (throttle), "Horizontal" (steering), "Mouse X", "Mouse Y".
class Input {
public:
    static float GetAxis(const std::string& name);
    static void SetAxis(const std::string& name, float value);
    static bool GetButton(const std::string& name);
    // True only in the frame the button went down.
    static bool GetButtonDown(const std::string& name);
    static void SetButton(const std::string& name, bool down);
    // The device's acceleration in g (tilt steering); zero where there is none.
    static Vector3 acceleration();
    static void SetAcceleration(Vector3 a);
    // Whether the player drives by touch: the window sets it at a touch and clears it at a key or
    // a gamepad, and the on-screen controls are drawn only while it holds.
    static bool touchInUse();
    static void SetTouchInUse(bool inUse);
    // Forgets every axis and button (a new test, a new run).
    static void Reset();
    // Called by the frame loop at the end of each frame: "down" lasts one frame.
    static void EndFrame();
};

} // namespace kerbside
