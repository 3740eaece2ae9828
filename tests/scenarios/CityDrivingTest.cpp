#include <gtest/gtest.h>

#include <cmath>

#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "physics/Rigidbody.hpp"
#include "platform/PlayerCar.hpp"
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
        Input::SetAxis("Steer Keys", direction);
        Input::SetAxis("Horizontal", direction);
    }

    PlayerCar* car = nullptr;
    float junctionX = 0, junctionZ = 0;
    static constexpr float kHalfStreet = 4;
};

// A new player at 40 km/h holds Right from a little before the junction, with the throttle down
// all the way: the taxi swings into the crossing street in one go, on its roadway, heading along
// it, without touching the corner building.
TEST_F(CityDriving, AHeldRightKeyAtFortyTakesTheJunctionCornerUnderThrottle) {
    Transform& t = car->transform();
    const float holdFrom = junctionZ - kHalfStreet - 14;
    Input::SetAxis("Vertical", 1);
    for (int i = 0; i < 60 * 8 && t.position().z < holdFrom; ++i) {
        Input::SetAxis("Vertical", car->forwardSpeed() < 40 ? 1.f : 0.f);
        engine->Frame(kFrame);
    }
    ASSERT_GE(t.position().z, holdFrom) << "the taxi never reached the junction";
    ASSERT_NEAR(car->forwardSpeed(), 40, 3);
    Input::SetAxis("Vertical", 1);
    HoldSteerKeys(1);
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
    EXPECT_GT(slowest, 25.f) << "nothing stopped it on the way round";
}

} // namespace
} // namespace kerbside
