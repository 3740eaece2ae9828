#include "car/VectorSlerp.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kerbside {
namespace {

struct SlerpCase {
    Vector3 a, b;
    float t;
    Vector3 expected;
};

TEST(VectorSlerp, TurnsTheDirectionByTheShareOfTheAngleAndLerpsTheLength) {
    const float h = std::sqrt(0.5f);
    const SlerpCase cases[] = {
        {{1, 0, 0}, {0, 0, 1}, 0.5f, {h, 0, h}},
        {{2, 0, 0}, {0, 0, 4}, 0.5f, {3 * h, 0, 3 * h}},
        {{1, 0, 0}, {0, 1, 0}, 1.f / 3, {std::cos(0.5236f), std::sin(0.5236f), 0}},
        {{3, 0, 0}, {5, 0, 0}, 0.5f, {4, 0, 0}},  // same direction: only the length
        {{1, 2, 3}, {-4, 5, 6}, 0, {1, 2, 3}},    // t = 0
        {{1, 2, 3}, {-4, 5, 6}, 1, {-4, 5, 6}},   // t = 1
        {{1, 2, 3}, {-4, 5, 6}, 2, {-4, 5, 6}},   // t clamped to 1
        {{1, 2, 3}, {-4, 5, 6}, -1, {1, 2, 3}},   // t clamped to 0
        {{0, 0, 0}, {0, 0, 4}, 0.25f, {0, 0, 1}}, // from the origin: a straight line
    };
    for (const SlerpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.a.x << "," << c.a.y << "," << c.a.z << ") -> (" << c.b.x
                                        << "," << c.b.y << "," << c.b.z << ") t " << c.t);
        Vector3 r = VectorSlerp::Slerp(c.a, c.b, c.t);
        EXPECT_LT(Vector3::Distance(r, c.expected), 1e-4f) << r.x << ", " << r.y << ", " << r.z;
    }
}

TEST(VectorSlerp, OppositeDirectionsGoRoundAtRightAngles) {
    Vector3 r = VectorSlerp::Slerp({2, 0, 0}, {-2, 0, 0}, 0.5f);
    EXPECT_NEAR(r.magnitude(), 2, 1e-4f);
    EXPECT_NEAR(r.x, 0, 1e-4f);
}

TEST(VectorSlerp, StaysSmoothFarFromTheOrigin) {
    // A camera a kilometre out, following a metre on: every step lands on the arc, within a millimetre.
    Vector3 a{1000, 2, 700}, b{1001, 2, 700};
    for (float t : {0.1f, 0.5f, 0.9f}) {
        Vector3 r = VectorSlerp::Slerp(a, b, t);
        EXPECT_NEAR(r.x, 1000 + t, 2e-3f);
        EXPECT_NEAR(r.z, 700, 2e-3f);
    }
}

} // namespace
} // namespace kerbside
