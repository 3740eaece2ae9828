/*
 * Builds, blends and unpacks rotations held as quaternions, with no shared state. The quaternions
 * q and -q stand for the same rotation, so Angle, Slerp and Lerp check the sign of the dot product
 * before they trust it as a distance. RotateTowards is Angle followed by Slerp, and Slerp hands
 * nearly equal inputs to Lerp. Euler and eulerAngles must agree on one order of turns, or a round
 * trip between them would give another rotation.
 */
#include "core/Quaternion.hpp"

#include <cmath>

#include "core/Mathf.hpp"

namespace kerbside {
namespace {

// Normalises an angle in degrees into [0, 360).
float Wrap360(double degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270.
    double r = std::fmod(degrees, 360.0);
    if (r < 0)
        r += 360.0;
    auto f = static_cast<float>(r);
    // A hair below 360 rounds to 360 in float.
    return f >= 360.f ? 0.f : f;
}

// Builds a rotation from an orthonormal basis given by its three columns.
Quaternion FromBasis(Vector3 right, Vector3 up, Vector3 forward) {
    float m00 = right.x, m01 = up.x, m02 = forward.x;
    float m10 = right.y, m11 = up.y, m12 = forward.y;
    float m20 = right.z, m21 = up.z, m22 = forward.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root for a component that is large in that case, because the others
    // are divided by it. A half turn has w = 0, so dividing by w there would fail.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

} // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0)
        return identity();
    // A quaternion stores half the angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    // The rightmost factor acts first, so the turn about z comes before x and y.
    return AngleAxis(d.y, Vector3::up()) * AngleAxis(d.x, Vector3::right()) *
           AngleAxis(d.z, Vector3::forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0)
        return identity();
    Vector3 r = Vector3::Cross(upwards, f).normalized();
    if (r.sqrMagnitude() == 0) {
        // Looking straight along the up direction: any right axis will do.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f).normalized();
        // Crossing again picks a steady right axis: looking straight up (+y) ends with right at
        // +x.
        r = Vector3::Cross(f, r).normalized();
    }
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f)
        return identity();
    // Opposite directions leave the cross product near zero, so a perpendicular axis is made from
    // the x axis, or from y when the direction itself lies along x.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f)
            axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin and w is 1 + cos of the full angle, which after normalising
    // are the sine and cosine of half of it. At 90 degrees both are 1 and become 0.707.
    return Quaternion{c.x, c.y, c.z, 1.f + d}.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos
    // out of its domain. Rotations closer than about 0.16 degrees are reported as 0.
    float d = std::fmin(std::fabs(Dot(a, b)), 1.f);
    return d > 0.999999f ? 0.f : std::acos(d) * 2.f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // The sine of a tiny angle would be a poor divisor below, and over so short an arc a straight
    // blend is close enough.
    if (d > 0.9995f)
        return Lerp(a, b, t);
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // With the signs matched, two unit inputs cannot cancel out halfway, so the result can be
    // normalised.
    if (Dot(a, b) < 0)
        b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Avoids dividing by zero and lands exactly on the goal once Angle reports no difference.
    if (angle == 0)
        return to;
    // A step of 30 degrees over a gap of 90 gives a factor of one third; a step larger than the
    // gap stops at the goal.
    return Slerp(from, to, std::fmin(1.f, maxDegreesDelta / angle));
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f)
        return identity();
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::eulerAngles() const {
    // Worked in double: near x = ±90 the y and z angles come from small matrix entries, and float
    // rounding there turned a round trip through Euler() into an error of almost half a degree.
    Quaternion n = normalized();
    double qx = n.x, qy = n.y, qz = n.z, qw = n.w;
    // normalized() rounds to float, so the length is brought to 1 once more in double.
    double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    qx /= length, qy /= length, qz /= length, qw /= length;
    // Entries of the rotation matrix R = Ry * Rx * Rz.
    double m00 = 1 - 2 * (qy * qy + qz * qz);
    double m02 = 2 * (qx * qz + qw * qy);
    double m10 = 2 * (qx * qy + qw * qz);
    double m11 = 1 - 2 * (qx * qx + qz * qz);
    double m12 = 2 * (qy * qz - qw * qx);
    double m20 = 2 * (qx * qz - qw * qy);
    double m22 = 1 - 2 * (qx * qx + qy * qy);
    // Never negative, so x comes out between -90 and 90 before wrapping; -30 is returned as 330.
    double cosX = std::hypot(m02, m22);
    double ex = std::atan2(-m12, cosX), ey, ez;
    // Below this the y and z turns are one and the same (gimbal lock): give it all to y.
    constexpr double kGimbal = 1e-6;
    if (cosX > kGimbal) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // With z taken as 0, these two entries hold just the sine and cosine of y.
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    constexpr double kRad2Deg = 57.295779513082320876798;
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

} // namespace kerbside
