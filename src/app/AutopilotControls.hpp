#pragma once

namespace kerbside {

struct DriveCommand;

// The autopilot's hands: it drives only through the axes and buttons a player's keys set.
class AutopilotControls {
  public:
    static void Set(const DriveCommand& command);
    static void Release();
    // The steering the controls hold now (+1 full right).
    static float Steering();
};

} // namespace kerbside
