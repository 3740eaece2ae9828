#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

class MeshRenderer;
class PlayerCar;

// The taxi's rear lamps following the driver: the brake lights glow dim red while driving and
// bright when the brakes are on, the reverse lights shine white only in reverse.
class CarLamps : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kLateUpdate;
    void LateUpdate() override;

    Ref<PlayerCar> car;
    Ref<MeshRenderer> brakeLights;
    Ref<MeshRenderer> reverseLights;

    static constexpr float kDimBrake = 0.45f;
};

} // namespace kerbside
