/*
 * Checks a component that removes a car once it has been flipped for over five seconds in total
 * and is more than 100 units from the object tagged Player. A table first tests the pose rule on
 * its own, using only the up and right axes. The fixture then puts a car on its roof and varies
 * distance, pose and time to show how the conditions combine.
 */
#include "car/FlipRemover.hpp"

#include <gtest/gtest.h>

#include "car/VehicleWorld.hpp"

namespace kerbside {
namespace {

using test::VehicleTest;
using test::VehicleWorld;

struct PoseCase {
    const char* name;
    Vector3 euler;
    bool flipped;
};

TEST(FlipRemoverPose, CountsRoofAndSidesAsFlipped) {
    // The paired rows fix the limits within one degree: a sideways tilt changes verdict between 55
    // and 56 degrees, and a raised nose between 82 and 83.
    const PoseCase cases[] = {
        {"upright", {0, 0, 0}, false},
        {"upright, turned", {0, 135, 0}, false},
        {"on its roof", {0, 0, 180}, true},
        {"nose in the air, past the vertical", {-100, 0, 0}, true},
        {"tilted 50 degrees", {0, 0, 50}, false},
        {"right axis 34 degrees off upright", {0, 0, 56}, true},  // |right·down| = sin 56° = 0.829
        {"right axis 35 degrees off upright", {0, 0, 55}, false}, // sin 55° = 0.819
        {"up axis 8 degrees off level, nose up", {-82, 0, 0}, false},
        {"up axis 7 degrees off level, nose up", {-83, 0, 0}, true}, // |up·down| = cos 83° = 0.122
        {"on its left side", {0, 0, 90}, true},
        {"on its right side", {0, 0, -90}, true},
    };
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Quaternion q = Quaternion::Euler(c.euler);
        // Turning the world axes by the pose gives the car's own up and right, so no scene object
        // is needed.
        EXPECT_EQ(FlipRemover::IsFlipped(q * Vector3::up(), q * Vector3::right()), c.flipped);
    }
}

class FlipRemoverTest : public VehicleTest {
  protected:
    void SetUp() override {
        VehicleTest::SetUp();
        SceneObject& player = world.engine.CreateObject("Player");
        player.tag = "Player";
        playerRef = player;
        SceneObject& car = world.engine.CreateObject("TrafficCar");
        car.transform().SetEulerAngles({0, 0, 180}); // on its roof
        flip = &car.AddComponent<FlipRemover>();
        carRef = car;
    }
    // The player is never moved from where it was created, so the x coordinate serves as the
    // distance.
    void PutCarAt(float distanceFromPlayer) { carRef->transform().SetPosition({distanceFromPlayer, 0, 0}); }

    VehicleWorld world;
    // Refs turn false once their object is destroyed, which lets the tests ask whether the car is
    // still there.
    Ref<SceneObject> playerRef, carRef;
    FlipRemover* flip = nullptr;
};

TEST_F(FlipRemoverTest, ACarOnItsRoofNearThePlayerIsNeverRemoved) {
    PutCarAt(99);
    world.Run(20);
    EXPECT_TRUE(carRef);
    EXPECT_EQ(flip->player, playerRef);
    // The time keeps counting near the player; only the distance holds the removal back.
    EXPECT_NEAR(flip->mytime, 20, 0.05f);
}

TEST_F(FlipRemoverTest, FarAwayItGoesOnlyAfterFiveSecondsFlipped) {
    PutCarAt(150);
    world.Run(4.9);
    EXPECT_TRUE(carRef);
    world.Run(0.2);
    EXPECT_FALSE(carRef) << "over 5 s flipped and more than 100 units away";
}

TEST_F(FlipRemoverTest, FlippedTimeAddsUpOverTheCarsLifeAndIsNeverCleared) {
    // Close to the player, so flipped time can pile up past the limit without the car being
    // removed.
    PutCarAt(20);
    world.Run(3);
    carRef->transform().SetEulerAngles({0, 0, 0});
    world.Run(10);
    EXPECT_NEAR(flip->mytime, 3, 0.05f) << "upright time does not count";
    carRef->transform().SetEulerAngles({0, 0, 90});
    world.Run(2.5);
    EXPECT_TRUE(carRef) << "5.5 s in all, but near the player";
    carRef->transform().SetEulerAngles({0, 0, 0});
    // Both changes take effect before the next frame, so the car is never seen flipped and far
    // away at once.
    PutCarAt(300);
    world.Run(1);
    EXPECT_TRUE(carRef) << "far away but upright";
    carRef->transform().SetEulerAngles({0, 0, 180});
    world.Frame();
    EXPECT_FALSE(carRef) << "the first flipped frame far from the player removes it";
}

TEST_F(FlipRemoverTest, WithoutAPlayerNothingIsEverRemoved) {
    Object::Destroy(playerRef.get());
    world.Frame();
    // Created after the player is gone, so this component has never had a player to find.
    SceneObject& car = world.engine.CreateObject("Lonely");
    car.transform().SetPosition({500, 0, 0});
    car.transform().SetEulerAngles({0, 0, 180});
    auto& lonely = car.AddComponent<FlipRemover>();
    Ref<SceneObject> lonelyRef(car);
    world.Run(8);
    EXPECT_TRUE(lonelyRef);
    EXPECT_FALSE(lonely.player);
    // Without a player the flipped time is not even counted, although the car lay on its roof for
    // eight seconds.
    EXPECT_EQ(lonely.mytime, 0);
}

} // namespace
} // namespace kerbside
