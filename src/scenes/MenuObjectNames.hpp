#pragma once

namespace kerbside {

// Names of the main menu's objects that the drawing dresses up: the title is drawn as the game's
// sign and these buttons carry an icon.
namespace MenuObjectNames {
inline constexpr const char* kTitle = "Title";
inline constexpr const char* kPlayButton = "PlayButton";
inline constexpr const char* kSettingsButton = "SettingsButton";
inline constexpr const char* kExitButton = "ExitButton";
} // namespace MenuObjectNames

} // namespace kerbside
