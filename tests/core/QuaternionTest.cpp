/*
 * Pins down the rotation conventions that other code depends on: the axes, the order of the Euler
 * turns, the range of angles read back, and how LookRotation, Slerp and Lerp choose among possible
 * answers. Most checks turn a known axis and look at where it lands, or measure with Mismatch how
 * far two rotations differ in effect. Components are hardly compared, because a quaternion and its
 * negation are the same rotation. Angles read back go through ExpectAngle, which ignores whole
 * turns.
 */
#include "core/Quaternion.hpp"

#include "core/Mathf.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kerbside {
namespace {

// Radians per degree: multiply to go to radians, divide to come back, as Mismatch does.
constexpr double kDeg = 3.14159265358979323846 / 180;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The largest angle, in degrees, between where two rotations take each of the three axes.
double Mismatch(Quaternion a, Quaternion b) {
    // Looking at where the axes land makes q and -q equal, as they should be. All three axes are
    // needed, since a turn about one axis leaves that axis in place and would show no difference
    // there.
    double worst = 0;
    for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        Vector3 u = a * axis, v = b * axis;
        double dot = double(u.x) * v.x + double(u.y) * v.y + double(u.z) * v.z;
        Vector3 c = Vector3::Cross(u, v);
        double cross = std::sqrt(double(c.x) * c.x + double(c.y) * c.y + double(c.z) * c.z);
        // atan2 of cross and dot stays accurate for tiny angles, where acos of a dot product close
        // to 1 loses nearly all its digits; the tests ask for limits down to 1e-4 degrees.
        worst = std::fmax(worst, std::atan2(cross, dot) / kDeg);
    }
    return worst;
}

// Takes the difference around the circle, so 359.999 against 0 is an error of 0.001 and not of
// almost a whole turn.
void ExpectAngle(float actual, float expected, float tolerance) {
    EXPECT_NEAR(Mathf::DeltaAngle(actual, expected), 0.f, tolerance) << actual << " against " << expected;
}

// Yaw runs from +z towards +x: 90 gives (1, 0, 0) and 180 gives (0, 0, -1). The inputs below 0 and
// above 360 check that whole turns drop out, 400 acting like 40.
TEST(QuaternionEuler, TurningAboutYByPsiTakesForwardToSinPsiZeroCosPsi) {
    for (float psi : {0.f, 30.f, 90.f, 135.f, 180.f, 270.f, -45.f, 400.f}) {
        SCOPED_TRACE(psi);
        ExpectNear(Quaternion::Euler(0, psi, 0) * Vector3::forward(),
                   {float(std::sin(psi * kDeg)), 0, float(std::cos(psi * kDeg))});
    }
}

// Fixes the handedness: with y up and z forward, x is to the right, and up cross forward gives
// right. A swapped sign in Cross or in the quaternion product would mirror these results.
TEST(QuaternionEuler, XIsToTheRightOfABodyFacingPlusZ) {
    Quaternion facingForward = Quaternion::LookRotation(Vector3::forward(), Vector3::up());
    ExpectNear(facingForward * Vector3::right(), Vector3::right());
    ExpectNear(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    // Turning by +90 about y faces the body to where its right hand was; its right is then -z.
    Quaternion turned = Quaternion::Euler(0, 90, 0);
    ExpectNear(turned * Vector3::forward(), Vector3::right());
    ExpectNear(turned * Vector3::right(), Vector3::back());
}

// The input vector is turned by Euler(degrees) and has to land on expected.
struct EulerCase {
    const char* name;
    Vector3 degrees;
    Vector3 input;
    Vector3 expected;
};

// The single-axis cases fix the sign of each turn and the last three fix their order. Applying y
// first would send right to back in the first of those, so a changed order cannot pass unnoticed.
TEST(QuaternionEuler, AppliesZThenXThenY) {
    const std::vector<EulerCase> cases = {
        {"z alone rolls right onto up", {0, 0, 90}, Vector3::right(), Vector3::up()},
        {"x alone pitches forward down", {90, 0, 0}, Vector3::forward(), Vector3::down()},
        {"x alone pitches up onto forward", {90, 0, 0}, Vector3::up(), Vector3::forward()},
        {"a marker at x = -90 points forward up", {-90, 0, 0}, Vector3::forward(), Vector3::up()},
        // right -z90-> up -x90-> forward -y90-> right
        {"all three bring right back", {90, 90, 90}, Vector3::right(), Vector3::right()},
        // up -z90-> left -x90-> left -y90-> forward
        {"all three take up to forward", {90, 90, 90}, Vector3::up(), Vector3::forward()},
        // forward -z90-> forward -x90-> down -y90-> down
        {"all three take forward down", {90, 90, 90}, Vector3::forward(), Vector3::down()},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(Quaternion::Euler(c.degrees) * c.input, c.expected);
    }
}

// In a product the rightmost factor acts first, so z stands last here. This extends the quarter
// turns above to angles where no axis lands on another.
TEST(QuaternionEuler, IsTheProductOfTheThreeSingleTurns) {
    for (Vector3 d : {Vector3{10, 20, 30}, Vector3{-75, 190, 5}, Vector3{89, -30, 260}}) {
        Quaternion composed =
            Quaternion::Euler(0, d.y, 0) * Quaternion::Euler(d.x, 0, 0) * Quaternion::Euler(0, 0, d.z);
        EXPECT_LT(Mismatch(Quaternion::Euler(d), composed), 1e-4) << d.x << " " << d.y << " " << d.z;
    }
}

// The parameter is the x angle in degrees; the test sweeps y and z itself, so a failure names the
// pitch at which the conversion breaks down.
class EulerAnglesRoundTrip : public testing::TestWithParam<float> {};

TEST_P(EulerAnglesRoundTrip, GivesTheSameRotationBack) {
    const float x = GetParam();
    double worst = 0;
    for (float y = 0; y < 360; y += 17) {
        for (float z = 0; z < 360; z += 23) {
            Quaternion q = Quaternion::Euler(x, y, z);
            // The angles may differ from those put in, because several triples describe one
            // rotation: 179, 0, 0 is the same as 1, 180, 180. That is why only their range is
            // checked and the rotation is rebuilt for comparison.
            Vector3 e = q.eulerAngles();
            for (float angle : {e.x, e.y, e.z}) {
                ASSERT_GE(angle, 0.f);
                ASSERT_LT(angle, 360.f);
            }
            // Keeps the largest error over the 22 by 16 pairs of y and z, so the failure message
            // reports the worst one for this x.
            worst = std::fmax(worst, Mismatch(q, Quaternion::Euler(e)));
        }
    }
    EXPECT_LT(worst, 1e-3) << "degrees off at x = " << x;
}

// Near x = ±90 the y and z turns merge (gimbal lock); the round trip must hold there too.
INSTANTIATE_TEST_SUITE_P(FromLevelToGimbalLock, EulerAnglesRoundTrip,
                         testing::Values(0.f, 30.f, -30.f, 60.f, 85.f, 89.f, 89.5f, 89.8f, 89.9f, 89.99f,
                                         89.999f, 90.f, -89.9f, -89.99f, -90.f, 90.1f, 179.f, 270.1f));

// Angles in degrees: made goes into Euler, and read is what eulerAngles should give for it.
struct AnglesCase {
    Vector3 made;
    Vector3 read;
};

// These pitches stay short of straight up or down, so the original triple can be recovered once
// negative angles are wrapped: -30 reads as 330 and -10 as 350.
TEST(QuaternionEulerAngles, ReadsBackTheAnglesItWasMadeFromInZeroTo360) {
    const std::vector<AnglesCase> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 200, 10}, {330, 200, 10}},
        {{10, -90, -10}, {10, 270, 350}},
        {{45, 359.5f, 0.5f}, {45, 359.5f, 0.5f}},
        {{89.9f, 30, 20}, {89.9f, 30, 20}},
    };
    for (const AnglesCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.made.x << " " << c.made.y << " " << c.made.z);
        Vector3 e = Quaternion::Euler(c.made).eulerAngles();
        ExpectAngle(e.x, c.read.x, 2e-3f);
        ExpectAngle(e.y, c.read.y, 2e-3f);
        ExpectAngle(e.z, c.read.z, 2e-3f);
    }
}

// With z read as 0, one answer is left out of the many equal ones: 30 and 20 give y = 30 - 20 = 10
// at x = 90, and 30 + 20 = 50 at x = -90, which itself reads as 270.
TEST(QuaternionEulerAngles, AtGimbalLockGivesTheWholeTurnToY) {
    // With x at +90 a turn about z undoes one about y; at -90 it adds to it.
    const std::vector<AnglesCase> cases = {
        {{90, 30, 20}, {90, 10, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
        {{-90, 40, 0}, {270, 40, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
    };
    for (const AnglesCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.made.x << " " << c.made.y << " " << c.made.z);
        Vector3 e = Quaternion::Euler(c.made).eulerAngles();
        ExpectAngle(e.x, c.read.x, 1e-3f);
        ExpectAngle(e.y, c.read.y, 1e-3f);
        ExpectAngle(e.z, c.read.z, 1e-3f);
    }
}

// The directions are not of unit length, so normalizing is tested too: (3, 0, 4) must send forward
// to (0.6, 0, 0.8).
TEST(QuaternionLookRotation, PointsForwardAlongTheDirectionWithUpLeaningUp) {
    for (Vector3 direction : {Vector3{0, 0, 1}, Vector3{3, 0, 4}, Vector3{-1, 2, -1}, Vector3{0, -5, 0.1f},
                              Vector3{0, 0, -2}, Vector3{1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << direction.x << " " << direction.y << " " << direction.z);
        Quaternion q = Quaternion::LookRotation(direction);
        ExpectNear(q * Vector3::forward(), direction.normalized());
        // For the steep direction (0, -5, 0.1) this is only about 0.02, yet it must stay positive
        // or the body would be upside down.
        EXPECT_GT((q * Vector3::up()).y, 0.f);
        EXPECT_NEAR((q * Vector3::right()).y, 0.f, 1e-5f); // the right axis stays level
    }
}

// Ties the two ways of making a yaw together: a level heading at psi degrees from +z must equal
// Euler(0, psi, 0).
TEST(QuaternionLookRotation, AlongTheYAxisMatchesTheYawOfEuler) {
    for (float psi : {0.f, 45.f, 120.f, 200.f, 315.f}) {
        Vector3 heading{float(std::sin(psi * kDeg)), 0, float(std::cos(psi * kDeg))};
        EXPECT_LT(Mismatch(Quaternion::LookRotation(heading), Quaternion::Euler(0, psi, 0)), 1e-3) << psi;
    }
}

TEST(QuaternionLookRotation, HonoursAnotherUpAndSurvivesDegenerateInput) {
    Quaternion rolled = Quaternion::LookRotation(Vector3::forward(), Vector3::right());
    ExpectNear(rolled * Vector3::up(), Vector3::right());

    // A zero vector has no direction to normalize; the answer is the identity and not a rotation
    // full of NaN.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());

    // Looking straight along the default up leaves the roll undecided, since the cross product of
    // the two is zero. The test accepts any roll and asks only for the right forward and an up at
    // right angles to it.
    for (Vector3 vertical : {Vector3::up(), Vector3::down()}) {
        Quaternion q = Quaternion::LookRotation(vertical);
        ExpectNear(q * Vector3::forward(), vertical);
        EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), vertical), 0.f, 1e-5f);
    }
}

TEST(QuaternionSlerp, InterpolatesAlongTheShorterArcWithTClamped) {
    Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
    EXPECT_LT(Mismatch(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)), 1e-3);
    EXPECT_LT(Mismatch(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)), 1e-3);
    EXPECT_LT(Mismatch(Quaternion::Slerp(a, b, -1.f), a), 1e-4);
    EXPECT_LT(Mismatch(Quaternion::Slerp(a, b, 3.f), b), 1e-4);
    // Yaws 10 and 350 are 20 degrees apart across 0, so halfway is 0; the long way round would
    // give 180.
    EXPECT_LT(Mismatch(Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f),
                       Quaternion::identity()),
              1e-3);
}

// The weights are clamped as in Slerp. At quarter points a straight-line blend generally differs
// from Slerp, so apart from the two ends only midpoints are compared, where symmetry makes both
// agree.
TEST(QuaternionLerp, ClampsTAndTakesTheShorterArc) {
    Quaternion a = Quaternion::Euler(0, 20, 0), b = Quaternion::Euler(0, 80, 0);
    EXPECT_LT(Mismatch(Quaternion::Lerp(a, b, -2.f), a), 1e-4);
    EXPECT_LT(Mismatch(Quaternion::Lerp(a, b, 2.f), b), 1e-4);
    // Halfway in a straight line between two rotations symmetric about yaw 50 is yaw 50.
    EXPECT_LT(Mismatch(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 50, 0)), 1e-3);
    EXPECT_LT(Mismatch(Quaternion::Lerp(Quaternion::Euler(0, 340, 0), Quaternion::Euler(0, 20, 0), 0.5f),
                       Quaternion::identity()),
              1e-3);
}

} // namespace
} // namespace kerbside
