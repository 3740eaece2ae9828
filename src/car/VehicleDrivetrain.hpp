#pragma once

#include <vector>

#include "car/Gearbox.hpp"
#include "car/VehicleController.hpp"
#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

class Rigidbody;
class WheelCollider;

// The controller and gearbox of a car that is driven by setting its wheels' torques directly (the
// traffic cars): it reads the wheels and the body and makes up the rest as an automatic gearbox
// would — revs climbing through each gear's speed band and dropping at every change.
class VehicleDrivetrain : public Component, public VehicleController, public Gearbox {
  public:
    float minRPM = 800;
    float maxRPM = 6000;
    // Upper ends of the gears' speed bands, km/h; the top gear runs on past the last.
    std::vector<float> gearTopSpeeds = {22, 45, 72, 105};
    float slipLimit = 0.4f;
    // The wheels' summed motor torque that counts as full throttle, N·m.
    float fullThrottleTorque = 600;

    // Finds the body and the wheels below the object (again at start, for wheels added later).
    void Awake() override;
    void Start() override;

    float wheelRpm() const override;
    float speed() const override;
    float throttleInput() const override;
    bool isNeutral() const override;
    bool usesFuel() const override { return false; }
    bool isTankEmpty() const override { return false; }
    float engineRpm() const override;
    float forwardSlip() const override;
    float wheelSlipLimit() const override { return slipLimit; }

    // The gear the speed band gives: 0 standing, 1..gearTopSpeeds.size() + 1 under way.
    int gear() const;

  private:
    void FindParts();

    Ref<Rigidbody> m_body;
    std::vector<Ref<WheelCollider>> m_wheels;
    std::vector<WheelCollider*> m_foundWheels;
};

} // namespace kerbside
