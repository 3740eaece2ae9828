#pragma once

#include <limits>

namespace kerbside {

// Scalar helpers in the game's conventions: angles in degrees, interpolation factors clamped.
class Mathf {
  public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.f;
    static constexpr float Rad2Deg = 180.f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Speeds are kept in m/s and shown and tuned in km/h.
    static constexpr float KmhPerMetrePerSecond = 3.6f;

    static float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
    static float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Lerp along the shorter way round the circle, in degrees.
    static float LerpAngle(float a, float b, float t);
    // t - floor(t / length) * length, always in [0, length).
    static float Repeat(float t, float length);
    // The shortest signed difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target);
    static float MoveTowards(float current, float target, float maxDelta);
    static float Sign(float v) { return v >= 0 ? 1.f : -1.f; }
    static bool Approximately(float a, float b);
    // A critically damped spring toward target; velocity is carried between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
    }
    // Saturating 32-bit addition: coin sums stop at the largest (or smallest) int instead of wrapping.
    static int SaturatingAdd(int a, long long b);
};

} // namespace kerbside
