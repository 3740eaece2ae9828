#include "car/VehicleDrivetrain.hpp"

#include <algorithm>
#include <cmath>

#include "core/Mathf.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/WheelCollider.hpp"

namespace kerbside {
namespace {

// Below this the car counts as standing.
constexpr float kStandingKmh = 1;

} // namespace

void VehicleDrivetrain::Awake() {
    FindParts();
}

void VehicleDrivetrain::Start() {
    FindParts();
}

void VehicleDrivetrain::FindParts() {
    m_body = GetComponent<Rigidbody>();
    m_wheels.clear();
    // Looked for again when a pooled car first starts: the lists kept from Awake take it.
    gameObject().GetComponentsInChildren(m_foundWheels, true);
    for (WheelCollider* wheel : m_foundWheels)
        m_wheels.emplace_back(wheel);
}

float VehicleDrivetrain::wheelRpm() const {
    float sum = 0;
    int count = 0;
    for (const auto& wheel : m_wheels) {
        if (!wheel)
            continue;
        sum += wheel->rpm();
        ++count;
    }
    return count ? sum / static_cast<float>(count) : 0.f;
}

float VehicleDrivetrain::speed() const {
    return m_body ? m_body->velocity().magnitude() * Mathf::KmhPerMetrePerSecond : 0.f;
}

float VehicleDrivetrain::throttleInput() const {
    float torque = 0;
    for (const auto& wheel : m_wheels)
        if (wheel)
            torque += wheel->motorTorque;
    return fullThrottleTorque > 0 ? Mathf::Clamp(torque / fullThrottleTorque, -1.f, 1.f) : 0.f;
}

bool VehicleDrivetrain::isNeutral() const {
    return gear() == 0;
}

int VehicleDrivetrain::gear() const {
    float kmh = speed();
    if (kmh < kStandingKmh && throttleInput() == 0)
        return 0;
    int g = 1;
    for (float top : gearTopSpeeds) {
        if (kmh < top)
            return g;
        ++g;
    }
    return g;
}

float VehicleDrivetrain::engineRpm() const {
    int g = gear();
    if (g == 0)
        return minRPM + std::fabs(throttleInput()) * (maxRPM - minRPM) * 0.5f;
    const size_t n = gearTopSpeeds.size();
    const auto index = static_cast<size_t>(g);
    float bottom = index == 1 ? 0.f : gearTopSpeeds[index - 2];
    // The top gear's band is half as wide again as the one below it.
    float lastWidth = n >= 2 ? gearTopSpeeds[n - 1] - gearTopSpeeds[n - 2] : 100.f;
    float top = index <= n ? gearTopSpeeds[index - 1] : bottom + lastWidth * 1.5f;
    // Each gear picks up at 45 % of the range (first gear from idle) and runs to the top of it.
    float from = index == 1 ? 0.f : 0.45f;
    float share = Mathf::Lerp(from, 1.f, (speed() - bottom) / std::max(1.f, top - bottom));
    return Mathf::Lerp(minRPM, maxRPM, share);
}

float VehicleDrivetrain::forwardSlip() const {
    float sum = 0;
    int count = 0;
    for (const auto& wheel : m_wheels) {
        WheelHit hit;
        if (!wheel || !wheel->GetGroundHit(hit))
            continue;
        sum += hit.forwardSlip;
        ++count;
    }
    return count ? sum / static_cast<float>(count) : 0.f;
}

} // namespace kerbside
