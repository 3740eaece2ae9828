#pragma once

namespace kerbside {

struct DriveCommand;

// The autopilot's hands: it drives only through the drive input a player's keys and pad set.
class AutopilotControls {
  public:
    static void Set(const DriveCommand& command);
    // The four driving keys a keyboard player presses, as the window writes them: Up and Down on
    // the pedal, Left and Right on the steer and its keys' part together.
    static void PressKeys(bool throttle, bool brake, bool left, bool right);
    static void Release();
    // The steering the controls hold now (+1 full right).
    static float Steering();
};

} // namespace kerbside
