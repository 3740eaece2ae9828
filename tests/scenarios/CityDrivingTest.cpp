#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "car/CameraSwitcher.hpp"
#include "car/PlayerCar.hpp"
#include "core/Camera.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/Quaternion.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/CityScene.hpp"
#include "support/HeadlessCityFixture.hpp"

namespace kerbside {
namespace {

constexpr double kFrame = 1.0 / 60;

float HeadingOf(const Transform& t) {
    Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * 57.2958f;
}

// The taxi's first street in the real city: it starts in the kerb lane heading north towards a
// junction where a street crosses to the east.
class CityDriving : public HeadlessCityFixture<> {
  protected:
    void SetUp() override {
        HeadlessCityFixture<>::SetUp();
        car = engine->FindComponent<PlayerCar>(true);
        ASSERT_NE(car, nullptr);
        const CityLayout& layout = CityScene::Layout();
        Vector3 start = car->transform().position();
        // The first junction ahead of the start, and the half width of the streets meeting there.
        for (const auto& j : layout.Junctions())
            if (std::fabs(j.position.x - start.x) < 6 && j.position.z > start.z &&
                (junctionZ == 0 || j.position.z < junctionZ)) {
                junctionZ = j.position.z;
                junctionX = j.position.x;
            }
        ASSERT_GT(junctionZ, start.z);
        for (int i = 0; i < 30; ++i)
            engine->Frame(kFrame);
    }
    void TearDown() override {
        Input::Reset();
        HeadlessCityFixture<>::TearDown();
    }
    void HoldSteerKeys(float direction) {
        Input::drive().steerKeys = direction;
        Input::drive().steer = direction;
    }

    // Drives up to 40 km/h and holds Right from the junction's mouth, where the crossing
    // street's pavement begins, under full throttle.
    void DriveToTheTurn() {
        Transform& t = car->transform();
        const float holdFrom = junctionZ - kHalfStreet - CityScene::Layout().PavementWidth();
        for (int i = 0; i < 60 * 8 && t.position().z < holdFrom; ++i) {
            Input::drive().SetPedal(car->forwardSpeed() < 40 ? 1.f : 0.f);
            engine->Frame(kFrame);
        }
        ASSERT_GE(t.position().z, holdFrom) << "the taxi never reached the junction";
        ASSERT_NEAR(car->forwardSpeed(), 40, 3);
        Input::drive().SetPedal(1);
        HoldSteerKeys(1);
    }

    PlayerCar* car = nullptr;
    float junctionX = 0, junctionZ = 0;
    static constexpr float kHalfStreet = 4;
};

// A new player at 40 km/h holds Right from the junction's mouth, with the throttle down
// all the way: the taxi swings into the crossing street in one go, on its roadway, heading along
// it, without touching the corner building.
TEST_F(CityDriving, AHeldRightKeyAtFortyTakesTheJunctionCornerUnderThrottle) {
    Transform& t = car->transform();
    DriveToTheTurn();
    ASSERT_FALSE(HasFatalFailure());
    float slowest = 1e9f;
    for (int i = 0; i < 60 * 4 && HeadingOf(t) < 80; ++i) {
        engine->Frame(kFrame);
        slowest = std::min(slowest, car->forwardSpeed());
    }
    Vector3 at = t.position();
    EXPECT_GT(HeadingOf(t), 75.f) << "the taxi turned into the street";
    EXPECT_LT(HeadingOf(t), 100.f) << "and did not spin";
    EXPECT_GT(at.z, junctionZ - kHalfStreet + 0.5f) << "on the crossing street's roadway";
    EXPECT_LT(at.z, junctionZ + kHalfStreet - 0.5f) << "not over its far kerb";
    EXPECT_GT(at.x, junctionX);
    // The brake help takes it down to about 23 km/h through the tight turn, no further.
    EXPECT_GT(slowest, 20.f) << "nothing stopped it on the way round";
}

float AngleBetween(float a, float b) {
    float d = std::fmod(a - b + 540.f, 360.f) - 180.f;
    return std::fabs(d);
}

// Degrees a point lies above the middle of a camera's view (negative below).
float ElevationInView(const Transform& camera, Vector3 point) {
    Vector3 to = (point - camera.position()).normalized();
    Vector3 forward = camera.forward();
    float pointUp = std::asin(std::clamp(to.y, -1.f, 1.f)),
          viewUp = std::asin(std::clamp(forward.y, -1.f, 1.f));
    return (pointUp - viewUp) * 57.2958f;
}

// The chase view through that same corner: high enough over the car to see the street well ahead
// over its roof, turning with the car closely and smoothly, never swinging back and forth.
TEST_F(CityDriving, TheChaseViewSeesTheStreetAheadAndFollowsTheTurnClosely) {
    auto* switcher = engine->FindComponent<CameraSwitcher>(true);
    ASSERT_NE(switcher, nullptr);
    switcher->Select(0);
    const Transform& camera = switcher->cameras[0]->transform();
    const Transform& t = car->transform();
    const float fieldOfView = switcher->cameras[0]->GetComponent<Camera>()->fieldOfView;

    for (int i = 0; i < 60; ++i) {
        Input::drive().SetPedal(car->forwardSpeed() < 40 ? 1.f : 0.f);
        engine->Frame(kFrame);
    }
    // On the straight: the road 30 m ahead shows well above the roof and inside the picture.
    Vector3 ahead = t.position() + t.forward() * 30;
    ahead.y = 0;
    Vector3 roof = t.position() + Vector3{0, 1.4f, 0};
    EXPECT_GT(camera.position().y - t.position().y, 4.f) << "the view looks down over the car";
    EXPECT_LT(ElevationInView(camera, ahead), fieldOfView / 2 - 3) << "the road ahead is in the picture";
    EXPECT_GT(ElevationInView(camera, ahead) - ElevationInView(camera, roof), 12.f)
        << "the road ahead is clear of the car";

    DriveToTheTurn();
    ASSERT_FALSE(HasFatalFailure());
    float worstLag = 0, previousYaw = HeadingOf(camera), previousStep = 0;
    int reversals = 0;
    for (int i = 0; i < 60 * 4 && HeadingOf(t) < 80; ++i) {
        engine->Frame(kFrame);
        worstLag = std::max(worstLag, AngleBetween(HeadingOf(t), HeadingOf(camera)));
        float yaw = HeadingOf(camera), step = yaw - previousYaw;
        if (step * previousStep < 0 && std::fabs(step) > 0.05f)
            ++reversals;
        if (std::fabs(step) > 0.05f)
            previousStep = step;
        previousYaw = yaw;
    }
    HoldSteerKeys(0);
    engine->Frame(kFrame);
    for (int i = 0; i < 36; ++i)
        engine->Frame(kFrame);
    // The keys take this corner in about 1.2 s; the view trails by a quarter of the turn at most.
    EXPECT_LT(worstLag, 25.f) << "the view keeps up with the car's heading";
    EXPECT_EQ(reversals, 0) << "the view turns one way through the corner, without shaking";
    EXPECT_LT(AngleBetween(HeadingOf(t), HeadingOf(camera)), 8.f) << "and is behind the car again soon after";
}

// Up on the pavement and nosed into a facade at an angle, Up and the key away from the wall drive
// the taxi off along the facade: it slides, it does not stick where its corner touched.
TEST_F(CityDriving, ACarNosedIntoAFacadeDrivesOffAlongIt) {
    Transform& t = car->transform();
    const float facadeX = junctionX + kHalfStreet + 3; // the pavement is 3 m wide
    t.SetPosition({facadeX - 2.2f, 0.45f, t.position().z});
    t.SetRotation(Quaternion::Euler(0, 55, 0));
    for (int i = 0; i < 20; ++i)
        engine->Frame(kFrame);
    Input::drive().SetPedal(1);
    for (int i = 0; i < 60; ++i)
        engine->Frame(kFrame);
    ASSERT_LT(car->forwardSpeed(), 8.f) << "the taxi is against the facade";
    HoldSteerKeys(-1);
    const float startZ = t.position().z;
    for (int i = 0; i < 90; ++i)
        engine->Frame(kFrame);
    EXPECT_GT(car->forwardSpeed(), 8.f) << "it gets going again";
    EXPECT_GT(t.position().z - startZ, 1.5f) << "along the facade";
    EXPECT_LT(HeadingOf(t), 35.f) << "turning away from it";
}

} // namespace
} // namespace kerbside
