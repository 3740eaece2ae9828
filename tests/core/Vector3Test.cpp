/*
 * Pins down angle, interpolation and normalizing at the inputs where plain formulas break: zero or
 * tiny vectors, opposite directions and factors outside 0 to 1.
 */
#include "core/Vector3.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kerbside {
namespace {

struct AngleCase {
    Vector3 from, to;
    float degrees;
};

TEST(Vector3Angle, IsTheUnsignedAngleInDegrees) {
    // Lengths must not matter, only directions: (0,0,3) and (0,3,-3) have dot product -9 over 3 *
    // 4.243, a cosine of -0.707, so 135 degrees. Perpendicular vectors of length 1e-9 count as
    // having no direction and give 0, while those of length 0.001 still give 90.
    const std::vector<AngleCase> cases = {
        {{1, 0, 0}, {0, 1, 0}, 90},        {{1, 0, 0}, {5, 0, 0}, 0},
        {{1, 0, 0}, {-2, 0, 0}, 180},      {{1, 0, 0}, {1, 1, 0}, 45},
        {{0, 0, 3}, {0, 3, -3}, 135},      {{0, 0, 0}, {1, 0, 0}, 0},
        {{1e-9f, 0, 0}, {0, 1e-9f, 0}, 0}, {{0.001f, 0, 0}, {0, 0.001f, 0}, 90},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z << " to " << c.to.x
                                        << "," << c.to.y << "," << c.to.z);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-3f);
        // Swapping the arguments must not change the result, as the angle carries no sign.
        EXPECT_NEAR(Vector3::Angle(c.to, c.from), c.degrees, 1e-3f);
    }
}

TEST(Vector3Lerp, ClampsTheFactor) {
    Vector3 a{0, 2, 4}, b{10, 2, -4};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), (Vector3{5, 2, 0}));
    // Unclamped, a factor of -3 would put x at -30 and 7 would put it at 70; both must stop at the
    // ends.
    EXPECT_EQ(Vector3::Lerp(a, b, -3), a);
    EXPECT_EQ(Vector3::Lerp(a, b, 7), b);
}

TEST(Vector3Normalized, GivesAUnitVectorOrZeroWhenTooShort) {
    EXPECT_FLOAT_EQ((Vector3{3, 0, 4}).normalized().magnitude(), 1);
    EXPECT_EQ((Vector3{1e-7f, 0, 0}).normalized(), Vector3::zero());
}

} // namespace
} // namespace kerbside
