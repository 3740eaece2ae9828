/*
 * Steps the city scene frame by frame and measures how the taxi first settles and then pulls away.
 * The position after one idle second is the baseline for both later checks, so that wait has to
 * come before the pedal is pressed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/MemorySettingsStore.hpp"
#include "hub/Controller.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/GameScenes.hpp"
#include "services/OperatorSettings.hpp"
#include "support/HeadlessCityFixture.hpp"

namespace kerbside {
namespace {

// The real city scene, headless.
class CityScene : public HeadlessCityFixture<> {
  protected:
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
            engine->Frame(1.0 / 60);
    }
    Transform& car() { return Controller::I->rb->gameObject().transform(); }
};

TEST_F(CityScene, TheTaxiStandsOnTheStreetAndDrivesOff) {
    RunFor(1);
    Vector3 rest = car().position();
    EXPECT_NEAR(rest.y, 0.f, 0.3f) << "the car should rest on its wheels on the road";
    Input::drive().SetPedal(1);
    RunFor(4);
    Vector3 moved = car().position() - rest;
    // The dot product counts only distance along the car's heading, so a sideways slide cannot
    // pass.
    EXPECT_GT(Vector3::Dot(moved, car().forward()), 15) << "full throttle for 4 s moves the taxi well along";
    EXPECT_LT(std::fabs(car().position().y - rest.y), 0.5);
}

} // namespace
} // namespace kerbside
