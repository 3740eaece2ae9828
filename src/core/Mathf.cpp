/*
 * Wraps, eases, compares and adds plain numbers, keeping no state of its own. LerpAngle scales the
 * result of DeltaAngle, which in turn relies on the range Repeat returns. SmoothDamp leaves its
 * speed in the caller's variable, so each moving value needs its own variable, passed again on the
 * next call.
 */
#include "core/Mathf.hpp"

#include <climits>
#include <cmath>

namespace kerbside {

float Mathf::Repeat(float t, float length) {
    if (length == 0)
        return 0;
    float r = Clamp(t - std::floor(t / length) * length, 0.f, length);
    // A hair below zero wraps to a hair below length, which rounds to length itself.
    return r >= length ? 0.f : r;
}

float Mathf::DeltaAngle(float current, float target) {
    // From 350 to 10 the raw -340 wraps to 20; from 10 to 350 the 340 becomes -20 below.
    float delta = Repeat(target - current, 360.f);
    if (delta > 180.f)
        delta -= 360.f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger input; the tiny floor lets two zeros pass the strict
    // comparison.
    float scale = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * scale, 1e-30f);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Limiting the gap pulls the working target nearer, so the real one is kept aside for the
    // overshoot test.
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTarget - current > 0.f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = deltaTime > 0 ? (output - originalTarget) / deltaTime : 0.f;
    }
    return output;
}

int Mathf::SaturatingAdd(int a, long long b) {
    // Added in 64 bits, so INT_MAX + 1 is seen as too large instead of wrapping.
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX)
        return INT_MAX;
    if (sum < INT_MIN)
        return INT_MIN;
    return static_cast<int>(sum);
}

} // namespace kerbside
