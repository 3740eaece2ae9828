/*
 * Starts a whole city through the shared fixture and checks what the district builder leaves
 * behind: a stop on each entry road, its price, and the references that other components use to
 * reach those objects. StartCity must run before the stops, the hub or the car parts are read, and
 * options such as carWithPower must be set before it.
 */
#include "scenes/DistrictBuilder.hpp"

#include "ads/RewardedVideoOffer.hpp"
#include "districts/Saves.hpp"
#include "hub/CityButtons.hpp"
#include "physics/Collider.hpp"
#include "support/CityProgressFixture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kerbside {
namespace {

using DistrictBuilderTest = CityProgressFixture;

TEST_F(DistrictBuilderTest, EveryDistrictWithAKeyGetsAStopAcrossItsEntryRoad) {
    StartCity();
    std::vector<int> numbers;
    for (const auto& stop : districts.stops)
        numbers.push_back(stop.district);
    // Comparing vectors fixes the order as well as the content; the price test below relies on the
    // stops coming in this order.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5, 6, 8}));
    for (const auto& stop : districts.stops) {
        SCOPED_TRACE("district " + std::to_string(stop.district));
        const CityLayout::District* district = Layout().FindDistrict(stop.district);
        ASSERT_TRUE(district && district->stop);
        EXPECT_EQ(stop.position, district->stop->position);
        ASSERT_TRUE(stop.stop && stop.trigger && stop.barrier && stop.signs && stop.buy);
        // The stop component has to sit on the trigger object itself, the one that carries the
        // trigger volume.
        EXPECT_EQ(&stop.stop->gameObject(), stop.trigger.get());
        EXPECT_EQ(stop.stop->triggers, stop.trigger);
        EXPECT_EQ(stop.stop->stopCollider, stop.barrier);
        Collider* volume = stop.trigger->GetComponent<Collider>();
        ASSERT_TRUE(volume);
        // The two colliders differ on purpose: a trigger reports a car that drives through it,
        // while the barrier has to be solid to hold the car back.
        EXPECT_TRUE(volume->isTrigger);
        Collider* barrier = stop.barrier->GetComponent<Collider>();
        ASSERT_TRUE(barrier);
        EXPECT_FALSE(barrier->isTrigger);
        EXPECT_FALSE(Shown(stop.buy));
        EXPECT_FALSE(Shown(stop.stop->stopImages));
    }
}

TEST_F(DistrictBuilderTest, PricesRiseFromAFewHundredToTensOfThousands) {
    StartCity();
    int previous = 0;
    for (const auto& stop : districts.stops) {
        SCOPED_TRACE("district " + std::to_string(stop.district));
        // Strictly greater, so two districts may not share a price, and the first must cost more
        // than 0.
        EXPECT_GT(stop.stop->priceForPlase, previous);
        previous = stop.stop->priceForPlase;
    }
    EXPECT_GE(StopOf(1).priceForPlase, 100);
    EXPECT_LT(StopOf(1).priceForPlase, 1000);
    EXPECT_GE(StopOf(8).priceForPlase, 10000);
    EXPECT_LT(StopOf(8).priceForPlase, 100000);
}

TEST_F(DistrictBuilderTest, SavesIsWiredToEveryDistrictsObjects) {
    StartCity();
    Saves& saves = *districts.saves;
    // One of the trigger, barrier and signs is sampled for each district, so fields swapped
    // between districts or between kinds show up.
    EXPECT_EQ(saves.firstRayonTrig, Stop(1).trigger);
    EXPECT_EQ(saves.secondRayonColl, Stop(2).barrier);
    EXPECT_EQ(saves.thirdRayonZnaki, Stop(3).signs);
    EXPECT_EQ(saves.ballRayonTrig, Stop(4).trigger);
    EXPECT_EQ(saves.rayonMOSTColl, Stop(5).barrier);
    EXPECT_EQ(saves.rayonSCYSCRAPERSZnaki, Stop(6).signs);
    EXPECT_EQ(saves.nearSkyScrapersTrig, Stop(8).trigger);
    EXPECT_EQ(saves.ball, hub().ball);
    EXPECT_EQ(saves.fencingScyscapers, districts.fencing);
    EXPECT_EQ(StopOf(6).fencingScyscapers, districts.fencing);
    EXPECT_EQ(saves.cityButtons, hub().cityButtons);
    ASSERT_TRUE(districts.fencing);
    EXPECT_FALSE(districts.fencing->transform().children().empty());
}

TEST_F(DistrictBuilderTest, TheVideoOfferButtonAsksRewardedVideoOfferForTheVideo) {
    StartCity();
    ASSERT_TRUE(districts.unAds);
    // The video needs its loading time before it can be shown, so the wait comes before the offer
    // and the press.
    RunFor(video.loadSeconds + 0.1);
    hub().cityButtons->OfferRewardedVideo();
    Press(hub().cityButtons->showVideo);
    EXPECT_EQ(video.showCount(), 1);
}

TEST_F(DistrictBuilderTest, ACarWithoutPowerProgressionGetsOneAndOnlyOne) {
    carWithPower = false;
    StartCity();
    ASSERT_TRUE(power);
    EXPECT_EQ(carParts.root->GetComponents<CarPower>().size(), 1u);
    // The second start covers the opposite case: the car already brings its own CarPower and the
    // builder must not add another.
    carWithPower = true;
    StartCity();
    EXPECT_EQ(carParts.root->GetComponents<CarPower>().size(), 1u);
}

} // namespace
} // namespace kerbside
