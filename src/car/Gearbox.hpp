#pragma once

namespace kerbside {

// What a car's gearbox tells its engine sound: the engine's revs and how much the driven wheels
// spin beyond their grip.
class Gearbox {
  public:
    virtual ~Gearbox() = default;

    virtual float engineRpm() const = 0;
    // Forward slip of the driven wheels on the ground: 0 rolling, positive spinning, −1 locked.
    virtual float forwardSlip() const = 0;
    // The slip past which the wheels count as spinning.
    virtual float wheelSlipLimit() const = 0;
};

} // namespace kerbside
