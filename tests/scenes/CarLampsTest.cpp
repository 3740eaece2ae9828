/*
 * Builds the player's taxi on a flat ground, drives it only through Input::drive(), and reads the
 * result back from wheel transforms and lamp materials. Time passes only inside Run, so a pedal or
 * steer value shows in the car once frames have followed it. Input is shared by the whole process,
 * which is why it is reset on both sides of a test.
 */
#include "scenes/CarLamps.hpp"

#include "car/PlayerCar.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/MeshRenderer.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Physics.hpp"
#include "scenes/PlayerCarBuilder.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kerbside {
namespace {

// The player's taxi on a flat ground, driven with the pedals and the wheel.
class TaxiLookTest : public testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        Physics::Install(engine);
        // Fifteen tiles spaced by their own size meet without gaps. A height of 1 centred at y =
        // -0.5 puts the surface at y = 0, where the car is built.
        for (int x = -1; x <= 1; ++x)
            for (int z = -1; z <= 3; ++z) {
                SceneObject& tile = engine.CreateObject("Ground");
                tile.isStatic = true;
                tile.transform().SetPosition({x * 400.f, -0.5f, z * 400.f});
                tile.AddComponent<BoxCollider>().size = {400, 1, 400};
            }
        parts = PlayerCarBuilder::Build(engine, {0, 0, 0}, 0);
        lamps = parts.root->GetComponent<CarLamps>();
        Run(1.5);
    }
    void TearDown() override { Input::Reset(); }
    void Run(double seconds) {
        // The frame count is truncated: 0.5 seconds gives 30 frames of 1/60 s.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
            engine.Frame(1.0 / 60);
    }
    // How far a wheel points away from the car's heading, in degrees about y (measured on the
    // axle, which the wheel's spin leaves alone).
    float WheelYaw(int index) {
        Vector3 car = parts.root->transform().right(),
                wheel = parts.car->wheelMeshes[index]->transform().right();
        // Dropping y leaves only the turn seen from above, so a leaning body does not count as
        // steering.
        car.y = wheel.y = 0;
        // With both vectors flat the cross product has only a y part, so atan2 gives a signed
        // angle, and neither vector has to be normalized.
        float angle = std::atan2(Vector3::Cross(car, wheel).y, Vector3::Dot(car, wheel));
        return angle * 180.f / 3.14159265f;
    }
    static float Brightness(const MeshRenderer& r) { return r.tint.r + r.tint.g + r.tint.b; }

    Engine engine;
    PlayerCarParts parts;
    CarLamps* lamps = nullptr;
};

TEST_F(TaxiLookTest, FrontWheelsTurnWithTheSteeringAndTheRearOnesDoNot) {
    Input::drive().SetPedal(0.4f);
    Run(1);
    // Multiplying by steer lets one check serve both sides: a yaw of -10 at steer -1 becomes 10,
    // which is over 8.
    for (float steer : {1.f, -1.f}) {
        SCOPED_TRACE(steer);
        Input::drive().steer = steer;
        Run(0.5);
        for (int front : {0, 1})
            EXPECT_GT(WheelYaw(front) * steer, 8) << "front wheel " << front << " turns to the steered side";
        for (int rear : {2, 3})
            EXPECT_NEAR(WheelYaw(rear), 0, 2);
    }
}

TEST_F(TaxiLookTest, BrakeLightsBrightenOnBrakingAndReverseLightsOnlyInReverse) {
    ASSERT_TRUE(lamps && lamps->brakeLights && lamps->reverseLights);
    Input::drive().SetPedal(1);
    Run(2);
    float driving = Brightness(*lamps->brakeLights);
    EXPECT_FALSE(lamps->reverseLights->unlit);
    Input::drive().SetPedal(-1);
    Run(0.3);
    // The negative pedal brakes only while the car still rolls forward, so this must hold before
    // the brake lamps are judged. The longer run below then gets the car backing up.
    ASSERT_GT(parts.car->forwardSpeed(), 1) << "still rolling forward: the pedal brakes";
    EXPECT_GT(Brightness(*lamps->brakeLights), driving * 1.5f);
    EXPECT_FALSE(lamps->reverseLights->unlit);
    Run(6);
    ASSERT_TRUE(parts.car->isReversing());
    EXPECT_TRUE(lamps->reverseLights->unlit) << "white lights shine backing up";
    // The three tint channels of full white add up to 3, so 2.9 leaves little room for any colour.
    EXPECT_GT(Brightness(*lamps->reverseLights), 2.9f);
}

} // namespace
} // namespace kerbside
