#pragma once

namespace kerbside {

struct DriveCommand;

// The autopilot's hands: it drives only through the axes and buttons a player's keys set.
class AutopilotControls {
  public:
    static void Set(const DriveCommand& command);
    // The four driving keys a keyboard player presses, as the window writes them: Up and Down on
    // "Vertical", Left and Right on "Steer Keys" and "Horizontal" together.
    static void PressKeys(bool throttle, bool brake, bool left, bool right);
    static void Release();
    // The steering the controls hold now (+1 full right).
    static float Steering();
};

} // namespace kerbside
