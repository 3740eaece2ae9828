#pragma once

#include <string>

namespace kerbside {

// A nitro can lying on the road: the player's car takes it when it drives through its trigger
// volume while its nitro store has room.
class NitroPickup {
  public:
    virtual ~NitroPickup() = default;

    // How much nitro the can holds.
    virtual float nitroAmount() const = 0;
    // The clip the car plays when it takes the can (may be empty).
    virtual std::string pickUpClip() const = 0;
};

} // namespace kerbside
