/*
 * Checks how delivered distance turns into power levels and how stored levels are put back on the
 * car when the city starts. A test fills the store first, calls StartCity to get a car with the
 * base values plus its levels, then sets a distance with Deliver and steps a frame so that
 * CarPower can react. Since a level shows in several places, the checks compare the CarPower
 * object, the car, the gauge, the hub and the store.
 */
#include "taxi/CarPower.hpp"

#include "car/PlayerCar.hpp"
#include "core/Slider.hpp"
#include "support/CityProgressFixture.hpp"
#include "taxi/TaxiEvents.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace kerbside {
namespace {

// The car's values before any level. Each level adds 10 to the speed and 50 to the torque, so
// level 3 is expected at 110 + 30 = 140 and 190 + 150 = 340.
constexpr float kBaseSpeed = 110;
constexpr float kBaseTorque = 190;

class CarPowerTest : public CityProgressFixture {
  protected:
    void SetUp() override {
        CityProgressFixture::SetUp();
        // Takes effect at StartCity, so a test can still put its own hook in place before that
        // call.
        tuneCar = [](PlayerCar& car, CarPower&) {
            car.maxspeed = kBaseSpeed;
            car.maxEngineTorque = kBaseTorque;
        };
    }

    // Looked up on each call, because StartCity builds the car anew and a kept reference would
    // point to the old one.
    PlayerCar& playerCar() const { return *carParts.car; }
    float gauge() const { return hub().slider->value; }

    // Delivered distance as the taxi leaves it: in the hub and in the store.
    void Deliver(float distance) {
        // Sets the total and does not add to it: Deliver(999) followed by Deliver(1000) stands for
        // 1000 units, not 1999.
        hub().drivenDistance = distance;
        store.SetFloat("proidDistance", distance);
    }
};

TEST_F(CarPowerTest, ANewGameGainsLevelOneAtAThousandUnits) {
    StartCity();
    EXPECT_EQ(power->forSwitch, 0);
    EXPECT_EQ(power->needMetres, 1000.f);
    EXPECT_EQ(playerCar().maxspeed, kBaseSpeed);

    Deliver(999);
    Frame();
    EXPECT_EQ(power->forSwitch, 0);
    EXPECT_EQ(power->drivenKm, 999.f);

    // Reaching the threshold exactly is enough. The gain uses up the distance, so counting towards
    // 3000 starts again from 0.
    Deliver(1000);
    Frame();
    EXPECT_EQ(power->forSwitch, 1);
    EXPECT_EQ(power->needMetres, 3000.f);
    EXPECT_EQ(power->drivenKm, 0.f);
    EXPECT_EQ(playerCar().maxspeed, kBaseSpeed + 10);
    EXPECT_EQ(playerCar().maxEngineTorque, kBaseTorque + 50);
    EXPECT_EQ(gauge(), 1.f);
    EXPECT_EQ(hub().drivenDistance, 0.f);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store.GetFloat("proidDistance", -1), 0.f);
    EXPECT_EQ(store.GetInt("forSwitch", -1), 1);
    EXPECT_EQ(store.GetInt("Need Metres", -1), 3000);
    EXPECT_EQ(store.GetInt("Power AVTO", -1), 1);
    ASSERT_TRUE(Last(TaxiEvents::kPowerLevel.Name()));
    EXPECT_EQ(std::get<int>(*Last(TaxiEvents::kPowerLevel.Name())->Find("level")), 1);
    EXPECT_EQ(std::get<double>(*Last(TaxiEvents::kPowerLevel.Name())->Find("top_speed")), kBaseSpeed + 10);
    EXPECT_EQ(std::get<double>(*Last(TaxiEvents::kPowerLevel.Name())->Find("torque")), kBaseTorque + 50);

    // The notice stays five seconds.
    EXPECT_TRUE(Shown(hub().powerRaisedText));
    // The frame that gained the level has already shown the notice. 5 seconds less two frames is
    // 298 frames, and the two after it complete the 300 at which the notice must be gone.
    RunFor(5 - 2 * kFrame);
    EXPECT_TRUE(Shown(hub().powerRaisedText));
    RunFor(2 * kFrame);
    EXPECT_FALSE(Shown(hub().powerRaisedText));
}

TEST_F(CarPowerTest, EachLevelSetsTheNextThresholdFromTheTable) {
    struct Case {
        int levelBefore;
        int threshold;     // the threshold that must be reached
        int nextThreshold; // needMetres afterwards
        int carPowerLevel; // "Power AVTO" written, or -1 for none
        int levelAfter;
    };
    // Row {4, 12000, 15000, 5, 5}, for example: the car starts at 110 + 40 = 150, stays there at
    // 11999.5 units, and at 12000 reaches level 5 and 160 with 15000 as the next threshold. From
    // level 10 on the threshold stays at 50000 and "Power AVTO" is no longer written; at level 11
    // the level stays too, yet the car still gains speed.
    const Case cases[] = {
        {0, 1000, 3000, 1, 1},     {1, 3000, 5000, 2, 2},      {2, 5000, 8000, 3, 3},
        {3, 8000, 12000, 4, 4},    {4, 12000, 15000, 5, 5},    {5, 15000, 16000, 6, 6},
        {6, 16000, 20000, 7, 7},   {7, 20000, 25000, 8, 8},    {8, 25000, 30000, 9, 9},
        {9, 30000, 50000, 10, 10}, {10, 50000, 50000, -1, 11}, {11, 50000, 50000, -1, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.levelBefore));
        // Each row starts from an empty store, so a "Power AVTO" left by the row before cannot
        // hide that this one wrote none.
        store.DeleteAll();
        store.SetInt("forSwitch", c.levelBefore);
        store.SetInt("Need Metres", c.threshold);
        StartCity();
        const float speedBefore = playerCar().maxspeed;
        EXPECT_EQ(speedBefore, kBaseSpeed + 10 * c.levelBefore);
        // Half a unit short, which a float holds exactly even at 49999.5, so this checks the very
        // edge of the threshold.
        Deliver(static_cast<float>(c.threshold) - 0.5f);
        Frame();
        EXPECT_EQ(power->forSwitch, c.levelBefore);
        Deliver(static_cast<float>(c.threshold));
        Frame();
        EXPECT_EQ(power->forSwitch, c.levelAfter);
        EXPECT_EQ(store.GetInt("forSwitch", -1), c.levelAfter);
        EXPECT_EQ(power->needMetres, static_cast<float>(c.nextThreshold));
        EXPECT_EQ(store.GetInt("Need Metres", -1),
                  c.threshold == c.nextThreshold ? c.threshold : c.nextThreshold);
        EXPECT_EQ(store.GetInt("Power AVTO", -1), c.carPowerLevel);
        // Still at most 300, so every gain changes the car.
        EXPECT_EQ(playerCar().maxspeed, speedBefore + 10);
    }
}

TEST_F(CarPowerTest, EveryStartAppliesTheStoredLevelsToTheScenesValues) {
    store.SetInt("forSwitch", 3);
    store.SetInt("Need Metres", 12000);
    store.SetFloat("proidDistance", 700);
    StartCity();
    EXPECT_EQ(power->forSwitch, 3);
    EXPECT_EQ(power->needMetres, 12000.f);
    EXPECT_EQ(playerCar().maxspeed, kBaseSpeed + 30);
    EXPECT_EQ(playerCar().maxEngineTorque, kBaseTorque + 150);
    EXPECT_EQ(gauge(), 3.f);
    EXPECT_EQ(hub().drivenDistance, 700.f);
    // A second start must give 140 again and not 170: the levels go onto the scene's values, not
    // onto those of the previous car.
    StartCity();
    EXPECT_EQ(playerCar().maxspeed, kBaseSpeed + 30);
}

TEST_F(CarPowerTest, AboveTheTopSpeedLimitAGainRaisesTheLevelButNotTheCar) {
    StartCity();
    // Set after the start, so only the gain meets the limit. One gain is all that can follow,
    // although the distance is kept, because 1000 is below the new threshold of 3000.
    playerCar().maxspeed = 300.5f;
    Deliver(1000);
    Frame();
    EXPECT_EQ(power->forSwitch, 1);
    EXPECT_EQ(power->needMetres, 3000.f);
    EXPECT_EQ(store.GetInt("forSwitch", -1), 1);
    EXPECT_EQ(playerCar().maxspeed, 300.5f);
    EXPECT_EQ(playerCar().maxEngineTorque, kBaseTorque);
    EXPECT_EQ(gauge(), 0.f);
    // The distance is not reset and the notice not shown.
    EXPECT_EQ(hub().drivenDistance, 1000.f);
    EXPECT_EQ(store.GetFloat("proidDistance", -1), 1000.f);
    EXPECT_FALSE(Shown(hub().powerRaisedText));
}

TEST_F(CarPowerTest, AtExactlyThreeHundredTheCarStillGrows) {
    StartCity();
    // The limit shuts out only speeds above 300, so a car at exactly 300 takes one more step and
    // ends at 310.
    playerCar().maxspeed = 300;
    Deliver(1000);
    Frame();
    EXPECT_EQ(playerCar().maxspeed, 310.f);
    EXPECT_EQ(hub().drivenDistance, 0.f);
}

TEST_F(CarPowerTest, TheStartStopsApplyingLevelsOnceAboveTheLimit) {
    tuneCar = [](PlayerCar& car, CarPower&) { car.maxspeed = 290; };
    store.SetInt("forSwitch", 5);
    StartCity();
    // 290 -> 300 -> 310, then above 300: two of the five levels.
    EXPECT_EQ(playerCar().maxspeed, 310.f);
    // The gauge counts the steps the car really took, not the level that is owned, which stays at
    // 5.
    EXPECT_EQ(gauge(), 2.f);
    EXPECT_EQ(power->forSwitch, 5);
}

TEST_F(CarPowerTest, TheBoostAppliesElevenStepsOnTopAndLocksItsButton) {
    store.SetInt("forSwitch", 3);
    StartCity();
    Press(hub().openShopButton);
    Press(hub().powerBoostButton);
    Press(Ref<Button>(engine->Find("ConfirmPurchaseYes")->GetComponent<Button>())); // the shop asks first
    // The purchase only raises a flag; this frame lets CarPower apply the steps and clear it.
    Frame();
    EXPECT_FALSE(hub().powerBoosted);
    EXPECT_EQ(store.GetInt("forSwitch", -1), 11);
    EXPECT_EQ(power->forSwitch, 11);
    // Added to the car's current values: 3 levels from the start, 11 from the boost.
    EXPECT_EQ(playerCar().maxspeed, kBaseSpeed + 140);
    EXPECT_EQ(playerCar().maxEngineTorque, kBaseTorque + 700);
    EXPECT_EQ(gauge(), 14.f);
    EXPECT_FALSE(hub().powerBoostButton->interactable);
    ASSERT_TRUE(Last(TaxiEvents::kPowerLevel.Name()));
    EXPECT_EQ(std::get<int>(*Last(TaxiEvents::kPowerLevel.Name())->Find("level")), 11);

    // The next start rebuilds the car from its scene values.
    StartCity();
    // Only the 11 stored levels are applied now, giving 110 + 110 = 220, where the car had 250
    // right after the purchase.
    EXPECT_EQ(playerCar().maxspeed, kBaseSpeed + 110);
    EXPECT_FALSE(hub().powerBoostButton->interactable);
}

// From level ten on there is nothing left to buy: the shop's boost button is locked at the start.
TEST_F(CarPowerTest, TheBoostButtonIsLockedFromStoredLevelTenOn) {
    const struct {
        int storedLevel;
        bool usable;
    } cases[] = {{9, true}, {10, false}, {11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stored level " + std::to_string(c.storedLevel));
        store.DeleteAll();
        store.SetInt("forSwitch", c.storedLevel);
        StartCity();
        EXPECT_EQ(hub().powerBoostButton->interactable, c.usable);
    }
}

TEST_F(CarPowerTest, InTheSnakeScenesTheCarAppliesItsLevelsButNeverGains) {
    tuneCar = [](PlayerCar& car, CarPower& carPower) {
        car.maxspeed = kBaseSpeed;
        // Set in the hook so that CarPower already has its scene kind when the levels are applied.
        carPower.sceneKind = CarPower::SceneKind::Snake;
    };
    store.SetInt("forSwitch", 2);
    StartCity();
    EXPECT_EQ(playerCar().maxspeed, kBaseSpeed + 20);
    // Both ways to gain are tried at once: a distance beyond the highest threshold of 50000 and
    // the flag of a bought boost. Neither may change the level or the car in the 30 frames that
    // follow.
    Deliver(100000);
    hub().powerBoosted = true;
    RunFor(0.5);
    EXPECT_EQ(power->forSwitch, 2);
    EXPECT_EQ(playerCar().maxspeed, kBaseSpeed + 20);
    EXPECT_EQ(store.GetInt("forSwitch", -1), 2);
}

TEST_F(CarPowerTest, StoredValuesOutOfRangeAreUsedSafelyAndLeftAsStored) {
    struct Case {
        const char* what;
        int level;
        int threshold;
        float distance;
        int expectedLevel;
        float expectedThreshold;
        float expectedDistance;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        // A huge level applies the 11 a player can own, not two billion.
        {"level 2e9", 2000000000, 1000, 0, 11, 1000, 0},
        {"level INT_MAX", INT_MAX, 1000, 0, 11, 1000, 0},
        {"level below 0", -5, 1000, 0, 0, 1000, 0},
        // A threshold of 0 or less would hand out a level every frame: it counts as 1000.
        {"threshold 0", 0, 0, 0, 0, 1000, 0},
        {"threshold below 0", 0, -40, 0, 0, 1000, 0},
        // An endless distance counts as none.
        {"distance inf", 0, 1000, inf, 0, 1000, 0},
        {"distance -inf", 0, 1000, -inf, 0, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.DeleteAll();
        store.SetInt("forSwitch", c.level);
        store.SetInt("Need Metres", c.threshold);
        store.SetFloat("proidDistance", c.distance);
        StartCity();
        // Twelve frames and not one, so that a threshold which handed out a level every frame
        // would show as a rising level.
        RunFor(0.2);
        EXPECT_EQ(power->forSwitch, c.expectedLevel);
        EXPECT_EQ(power->needMetres, c.expectedThreshold);
        EXPECT_EQ(hub().drivenDistance, c.expectedDistance);
        // A stored level of 2000000000 is used as 11, so the car is expected at 110 + 110 = 220.
        EXPECT_EQ(playerCar().maxspeed, kBaseSpeed + 10 * c.expectedLevel);
        EXPECT_TRUE(std::isfinite(playerCar().maxspeed));
        EXPECT_TRUE(std::isfinite(playerCar().maxEngineTorque));
        EXPECT_EQ(gauge(), static_cast<float>(c.expectedLevel));
        // The corrected values are for use only; the store must still hold the numbers the test
        // put there.
        EXPECT_EQ(store.GetInt("forSwitch", 0), c.level);
        EXPECT_EQ(store.GetInt("Need Metres", 0), c.threshold);
    }
}

TEST_F(CarPowerTest, ForSwitchStoresAtMostEleven) {
    StartCity();
    // Each pair holds the value written and the value expected back: up to 11 they are the same,
    // while 12 and INT_MAX both come back as 11.
    for (auto [written, read] :
         {std::pair{3, 3}, std::pair{11, 11}, std::pair{12, 11}, std::pair{INT_MAX, 11}}) {
        power->SetForSwitch(written);
        EXPECT_EQ(power->ForSwitch(), read) << written;
    }
}

} // namespace
} // namespace kerbside
