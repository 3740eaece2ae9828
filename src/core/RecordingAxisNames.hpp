#pragma once

namespace kerbside {

// The names the drive and look inputs are kept under in a recording's frames: recordings already
// played are read by these, so they stay as they are.
namespace RecordingAxisNames {
inline constexpr const char* kPedal = "Vertical";
inline constexpr const char* kSteer = "Horizontal";
inline constexpr const char* kSteerKeys = "Steer Keys";
inline constexpr const char* kLookX = "Mouse X";
inline constexpr const char* kLookY = "Mouse Y";
inline constexpr const char* kHandbrakeButton = "Handbrake";
} // namespace RecordingAxisNames

} // namespace kerbside
