/*
 * Works out the light's phase from simulate and the clock, then shows it on the lamps. Start does
 * this once so the lamps are right before the first Update, which also lets go of a departed
 * vehicle.
 */
#include "traffic/TrafficLight.hpp"

#include "core/Time.hpp"
#include "core/Transform.hpp"

namespace kerbside {
namespace {

constexpr Color kRedLit{1.0f, 0.12f, 0.08f, 1};
constexpr Color kYellowLit{1.0f, 0.78f, 0.1f, 1};
constexpr Color kGreenLit{0.15f, 1.0f, 0.3f, 1};
// A lamp that is off still shows its glass, darkly.
constexpr float kDarkShare = 0.18f;

} // namespace

void TrafficLight::Start() {
    UpdatePhase();
    ShowLamps();
}

void TrafficLight::Update() {
    UpdatePhase();
    ForgetDepartedVehicle();
    ShowLamps();
}

void TrafficLight::UpdatePhase() {
    const double now = Time::timeAsDouble();
    // Only the switch from off to on restarts the green time; m_wasSimulating is updated after
    // this test so the change can be seen.
    if (simulate && !m_wasSimulating)
        m_greenSince = now;
    m_wasSimulating = simulate;
    if (!simulate) {
        red = true;
        green = false;
        return;
    }
    red = false;
    // With slowdowntime at 10, green holds until 10 seconds have passed; then red and green are
    // both false, which yellow() reports as yellow.
    green = now - m_greenSince < slowdowntime;
}

// A vehicle that has left the junction behind, or left play, no longer keeps it occupied.
void TrafficLight::ForgetDepartedVehicle() {
    if (!lastVehicle) {
        if (addtoarray)
            addtoarray = false;
        lastVehicle.reset();
        return;
    }
    const Vector3 apart = lastVehicle->transform().position() - transform().position();
    // Distances are compared squared: a clearance of 50 means more than 2500.
    if (!lastVehicle->activeInHierarchy() ||
        apart.sqrMagnitude() > lastVehicleClearance * lastVehicleClearance) {
        lastVehicle.reset();
        addtoarray = false;
    }
}

void TrafficLight::ShowLamps() {
    Light(redLamp, kRedLit, red);
    Light(yellowLamp, kYellowLit, yellow());
    Light(greenLamp, kGreenLit, green);
}

void TrafficLight::Light(const Ref<MeshRenderer>& lamp, Color lit, bool on) {
    if (!lamp)
        return;
    lamp->unlit = on;
    lamp->tint = on ? lit : Color{lit.r * kDarkShare, lit.g * kDarkShare, lit.b * kDarkShare, 1};
}

} // namespace kerbside
