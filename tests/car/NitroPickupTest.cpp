/*
 * Follows a nitro can from its building to the burning of its contents. Most tests put a can on
 * top of a settled car and run the physics until the trigger overlap hands the nitro over, then
 * look at the car's store, the pickup sound and whether the can still exists. The spin and
 * building tests need no car. Input is shared by all worlds, so a test with two worlds has to set
 * it again for the second.
 */
#include "car/NitroCan.hpp"

#include <gtest/gtest.h>

#include "car/PlayerCar.hpp"
#include "car/VehicleWorld.hpp"
#include "core/AudioSource.hpp"
#include "core/Input.hpp"
#include "scenes/NitroPickupBuilder.hpp"

namespace kerbside {
namespace {

using test::VehicleTest;
using test::VehicleWorld;

class NitroPickupTest : public VehicleTest {
  protected:
    void SetUp() override {
        VehicleTest::SetUp();
        world.AddGround();
        world.AddCar();
        world.Run(1); // settled on its springs
    }
    PlayerCar& car() { return *world.car.car; }
    // The can overlaps the car from the start, so the car need not move to take it. The returned
    // Ref turns false once the can is destroyed, which is how the tests see that it was taken.
    Ref<SceneObject> CanOnTheCar() {
        Vector3 at = world.car.root->transform().position();
        return NitroPickupBuilder::Build(world.engine, {at.x, NitroPickupBuilder::kHeight, at.z});
    }

    VehicleWorld world;
};

TEST_F(NitroPickupTest, TheCarTakesACanItDrivesThroughAndTheCanIsGone) {
    // A store that is not empty tells adding from overwriting, and a can counted twice would show
    // as too large a sum.
    car().nitro = 10;
    Ref<SceneObject> can = CanOnTheCar();
    world.Run(0.2);
    EXPECT_FALSE(can);
    EXPECT_FLOAT_EQ(car().nitro, 10 + NitroPickupBuilder::kNitroValue)
        << "taken once, whatever collider entered";
    ASSERT_TRUE(car().nitroPickupSound);
    EXPECT_EQ(car().nitroPickupSound->clip, "pickup");
    EXPECT_EQ(car().nitroPickupSound->playCount(), 1);
}

TEST_F(NitroPickupTest, AFullStoreLeavesTheCanWhereItIs) {
    car().nitro = car().maxNitro;
    Ref<SceneObject> can = CanOnTheCar();
    world.Run(0.5);
    EXPECT_TRUE(can);
    EXPECT_FLOAT_EQ(car().nitro, car().maxNitro);
    EXPECT_EQ(car().nitroPickupSound->playCount(), 0);
}

TEST_F(NitroPickupTest, AnAlmostFullStoreTakesTheCanUpToItsMaximum) {
    // There is room for 5 units only, so the rest of the can is lost, yet the can is still used
    // up.
    car().nitro = car().maxNitro - 5;
    Ref<SceneObject> can = CanOnTheCar();
    world.Run(0.2);
    EXPECT_FALSE(can);
    EXPECT_FLOAT_EQ(car().nitro, car().maxNitro);
}

TEST_F(NitroPickupTest, ACanGivesAShortBoost) {
    CanOnTheCar();
    world.Run(0.2);
    ASSERT_FLOAT_EQ(car().nitro, NitroPickupBuilder::kNitroValue);
    Input::drive().SetPedal(1);
    Input::SetButton("Nitro", true);
    world.Run(1);
    // At about 20 units a second some 5 of the 25 are left after one second; half a second more
    // would need 10, so the store must stop at exactly zero.
    EXPECT_GT(car().nitro, 0);
    world.Run(0.5);
    EXPECT_EQ(car().nitro, 0) << "25 units burn in about 1.25 s";

    // The same second of full throttle without nitro ends slower.
    VehicleWorld plain;
    plain.AddGround();
    plain.AddCar();
    Input::SetButton("Nitro", false);
    Input::drive().SetPedal(0);
    plain.Run(1);
    Input::drive().SetPedal(1);
    plain.Run(1.5);
    EXPECT_GT(car().speed(), plain.car.car->speed() + 1);
}

TEST_F(NitroPickupTest, ACanSpinsByItsRotationSpeedAboutItsOwnAxesEveryPhysicsStep) {
    SceneObject& can = world.engine.CreateObject("Can");
    auto& nitro = can.AddComponent<NitroCan>();
    nitro.RotationSpeed = 2;
    world.Steps(10);
    // Ten equal turns are compounded as quaternions. One turn of 2 degrees on each axis is about
    // 3.5 degrees in all, so ten give about 35, clear of the 20 asked for below.
    Quaternion expected = Quaternion::identity();
    for (int i = 0; i < 10; ++i)
        expected = expected * Quaternion::Euler(2, 2, 2);
    EXPECT_LT(Quaternion::Angle(can.transform().rotation(), expected), 0.01f);
    EXPECT_GT(Quaternion::Angle(can.transform().rotation(), Quaternion::identity()), 20);
}

TEST(NitroPickupBuilding, ACanCarriesItsNitroAndSoundAndATriggerVolume) {
    VehicleWorld world;
    SceneObject& can = NitroPickupBuilder::Build(world.engine, {1, 2, 3});
    auto* nitro = can.GetComponent<NitroCan>();
    ASSERT_NE(nitro, nullptr);
    EXPECT_EQ(nitro->nitroAmount(), NitroPickupBuilder::kNitroValue);
    EXPECT_EQ(nitro->pickUpClip(), "pickup");
    EXPECT_GT(nitro->RotationSpeed, 0);
    auto* trigger = can.GetComponent<Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
}

} // namespace
} // namespace kerbside
