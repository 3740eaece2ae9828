#pragma once

#include <limits>
#include <string>

#include "car/NitroPickup.hpp"
#include "core/Component.hpp"
#include "core/Quaternion.hpp"

namespace kerbside {

// A spinning nitro can on the road. It has a trigger volume; the car's gearbox takes it (and
// removes it) when the car drives through while its nitro store has room.
class NitroCan : public Component, public NitroPickup {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate;
    // How much nitro the can gives.
    float NitroValue = 0;
    // Degrees about each of its own axes per physics step.
    float RotationSpeed = 0;
    std::string PickUpSound;

    void FixedUpdate() override;

    float nitroAmount() const override { return NitroValue; }
    std::string pickUpClip() const override { return PickUpSound; }

  private:
    float m_turnSpeed = std::numeric_limits<float>::quiet_NaN();
    Quaternion m_turn;
};

} // namespace kerbside
