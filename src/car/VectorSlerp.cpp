#include "car/VectorSlerp.hpp"

#include <cmath>

#include "core/Mathf.hpp"

namespace kerbside {
namespace {

struct Vec {
    double x, y, z;
};

Vec Of(Vector3 v) {
    return {v.x, v.y, v.z};
}
double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(Vec a) {
    return std::sqrt(Dot(a, a));
}
Vec Scaled(Vec a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
Vec Sum(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// Any unit vector at right angles to a unit vector.
Vec Perpendicular(Vec u) {
    Vec axis = std::fabs(u.x) < 0.9 ? Vec{1, 0, 0} : Vec{0, 1, 0};
    Vec p = Cross(u, axis);
    return Scaled(p, 1 / Length(p));
}

} // namespace

Vector3 VectorSlerp::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    // Far from the origin the two directions differ by a hair: double precision and an angle from
    // atan2 keep the result from jittering by centimetres.
    Vec va = Of(a), vb = Of(b);
    double la = Length(va), lb = Length(vb);
    if (la < 1e-9 || lb < 1e-9)
        return Vector3::Lerp(a, b, t);
    Vec ua = Scaled(va, 1 / la), ub = Scaled(vb, 1 / lb);
    Vec normal = Cross(ua, ub);
    double sine = Length(normal), cosine = Dot(ua, ub);
    double angle = std::atan2(sine, cosine);
    Vec across; // unit, at right angles to ua, in the plane toward ub
    if (sine > 1e-12) {
        across = Cross(Scaled(normal, 1 / sine), ua);
    } else if (cosine > 0) {
        across = {0, 0, 0}; // same direction: only the length changes
    } else {
        across = Perpendicular(ua); // opposite: any way round is the shorter one
    }
    double turned = angle * t;
    Vec direction = Sum(Scaled(ua, std::cos(turned)), Scaled(across, std::sin(turned)));
    double length = la + (lb - la) * t;
    Vec result = Scaled(direction, length);
    return {static_cast<float>(result.x), static_cast<float>(result.y), static_cast<float>(result.z)};
}

} // namespace kerbside
