#pragma once

#include "core/Color.hpp"
#include "core/Component.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"

namespace kerbside {

// One traffic light of a junction approach. Its group decides when it may show green: while
// `simulate` is off the light is red; when `simulate` turns on it shows green for `slowdowntime`
// seconds, then yellow until `simulate` goes off again. It also remembers the last vehicle that
// passed it (`lastVehicle`, written by the vehicle) until that vehicle has gone `lastVehicleClearance`
// away, so that the junction controller can wait for the junction to clear.
class TrafficLight : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    bool red = true;
    bool green = false;
    bool simulate = false;
    float slowdowntime = 0;
    Ref<SceneObject> lastVehicle;
    bool addtoarray = false;
    float lastVehicleClearance = 50;
    // The three lamps the renderer shows; the lit one glows in its colour, the others are dark.
    Ref<MeshRenderer> redLamp;
    Ref<MeshRenderer> yellowLamp;
    Ref<MeshRenderer> greenLamp;

    void Start() override;
    void Update() override;

    bool yellow() const { return !red && !green; }

  private:
    void UpdatePhase();
    void ForgetDepartedVehicle();
    void ShowLamps();
    static void Light(const Ref<MeshRenderer>& lamp, Color lit, bool on);

    bool m_wasSimulating = false;
    double m_greenSince = 0;
};

} // namespace kerbside
