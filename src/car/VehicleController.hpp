#pragma once

namespace kerbside {

// What a car's controller tells its engine sound: how the wheels turn, how fast the car goes,
// what the driver asks of the engine and whether the tank is dry. The player's car and the
// traffic cars' drivetrain both give it.
class VehicleController {
  public:
    virtual ~VehicleController() = default;

    // Revolutions per minute of the driven wheels.
    virtual float wheelRpm() const = 0;
    // Speed over the ground, km/h.
    virtual float speed() const = 0;
    // What the engine is asked for, −1..1 (0 = off the throttle).
    virtual float throttleInput() const = 0;
    virtual bool isNeutral() const = 0;
    virtual bool usesFuel() const = 0;
    virtual bool isTankEmpty() const = 0;
};

} // namespace kerbside
