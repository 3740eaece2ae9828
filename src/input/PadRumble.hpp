#pragma once

#include <cstdint>

namespace kerbside {

// Shakes the player's pads in the hand (a crash, a delivery), unless the player turned it off.
class PadRumble {
  public:
    // Every open pad shakes at this strength (0..1) for this long; returns how many took it.
    static int Rumble(float strength, float seconds);
    // The motors' level for a strength: a light touch is still felt, a full one is the most they do.
    static std::uint16_t MotorLevel(float strength);
};

} // namespace kerbside
