/*
 * Works out the Vector3 operations that need a guard, against vectors too short to divide by or a
 * result rounded out of range.
 */
#include "core/Vector3.hpp"

#include "core/Mathf.hpp"

namespace kerbside {

Vector3 Vector3::normalized() const {
    float m = magnitude();
    if (m > 1e-5f)
        return *this / m;
    return zero();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f)
        return 0;
    // Rounding can carry the cosine of parallel vectors just past 1, where acos gives NaN.
    float c = Mathf::Clamp(Dot(from, to) / denominator, -1.f, 1.f);
    return std::acos(c) * Mathf::Rad2Deg;
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    float sq = planeNormal.sqrMagnitude();
    if (sq < 1e-15f)
        return v;
    // Dividing by the squared length allows a normal of any length: (1, 2, 0) against (0, 2, 0)
    // loses 4 / 4 of the normal, leaving (1, 0, 0).
    return v - planeNormal * (Dot(v, planeNormal) / sq);
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    // The zero test matters for a negative step at the target, where d / dist would be 0 / 0.
    if (dist <= maxDistanceDelta || dist == 0)
        return target;
    return current + d / dist * maxDistanceDelta;
}

} // namespace kerbside
