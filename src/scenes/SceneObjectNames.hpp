#pragma once

namespace kerbside {

// Names of scene objects that keep their first spelling, though the classes on them have plain
// names now: tests, traces and tools find these objects by name, so the names never change; code
// names them only here.
namespace SceneObjectNames {

// The taxi sign and the luggage box on the player's car roof, shown as the car's power grows.
inline constexpr const char* kRoofSign = "shashka";
inline constexpr const char* kRoofBox = "yashik";
// The snake run's own object (SnakeRun), its start countdown (RunCountdown) and the registry of its
// marked track objects (TrackMarkList).
inline constexpr const char* kSnakeRun = "ControllerForZmeika";
inline constexpr const char* kRunCountdown = "TimeOtch";
inline constexpr const char* kTrackMarks = "TriggersForCheck";
// A traffic removal volume at the end of a road; the builder adds its number after a space.
inline constexpr const char* kTrafficRemovalZone = "DestroyAi";

} // namespace SceneObjectNames

} // namespace kerbside
