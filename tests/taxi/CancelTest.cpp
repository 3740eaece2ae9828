/*
 * Presses cancel at different points of a trip and checks that the hub comes back to offering a
 * request. The parameterised test gets to its phase through CancelPhase::reach, then checks the
 * moment of the press and, once the request button is back, the state left behind. The tests on
 * CancelDuringDeliveryTest cover a cancel just after a delivery and one after a pick-up that found
 * no destination.
 */
#include "ads/AdvertEvents.hpp"
#include "hub/CityButtons.hpp"
#include "support/HubFixture.hpp"
#include "taxi/TaxiEvents.hpp"

#include <functional>
#include <string>

namespace kerbside {
namespace {

// Where in a trip the player presses cancel, and how to get there.
struct CancelPhase {
    const char* name;
    std::function<void(HubFixture&)> reach;
    Trip::Phase phaseAfter; // cancelling leaves the trip phase as it was
    bool passengerPlaced;
};

class CancelTest : public HubFixture, public testing::WithParamInterface<CancelPhase> {
  protected:
    void Reach() { GetParam().reach(*this); }
};

TEST_P(CancelTest, EndsTheTripAndOffersANewRequest) {
    Reach();
    // A fatal failure inside `reach` leaves only the helper it happened in, so the test has to
    // stop itself here.
    ASSERT_FALSE(HasFatalFailure());
    // Held from before the press, so the test can watch these objects go: a Ref turns false once
    // its object is destroyed. The destination may be empty here, which is why its check below is
    // conditional.
    Ref<SceneObject> passenger = hub().passengerMarker;
    Ref<SceneObject> destination = hub().destination;
    int interstitialsAsked = Count(AdvertEvents::kInterstitial.Name());

    Press(hub().cancelRequestButton);
    EXPECT_EQ(Count(TaxiEvents::kCancel.Name()), 1);
    EXPECT_EQ(Count(AdvertEvents::kInterstitial.Name()), interstitialsAsked + 1)
        << "a cancel asks for an interstitial first thing";
    EXPECT_FALSE(Shown(hub().goToPassengerText));
    EXPECT_FALSE(Shown(hub().deliverPassengerText));
    EXPECT_FALSE(Shown(hub().arrow));
    EXPECT_FALSE(Shown(hub().cancelRequestButton));
    // The car is held still while the cancel runs its course and is released by the time the
    // request button returns.
    EXPECT_EQ(hub().rb->constraints(), RigidbodyConstraints::FreezeAll);
    if (destination) {
        EXPECT_TRUE(destination->isDestroyPending()) << "the destination goes at once";
    }

    ASSERT_TRUE(RunUntil([this] { return Shown(hub().requestButton); }, 8));
    EXPECT_FALSE(passenger) << "the passenger marker goes at full black";
    EXPECT_FALSE(hub().destination);
    EXPECT_FALSE(Shown(hub().roofSign));
    EXPECT_FALSE(Shown(hub().roofBox));
    EXPECT_FALSE(Shown(hub().cancelRequestButton));
    EXPECT_EQ(hub().rb->constraints(), RigidbodyConstraints::None);
    EXPECT_EQ(hub().trip.phase, GetParam().phaseAfter);
    EXPECT_FALSE(Shown(hub().cityButtons->showVideo)) << "a cancel ends with no video offer";
}

INSTANTIATE_TEST_SUITE_P(
    Phases, CancelTest,
    testing::Values(CancelPhase{"OnTheWayToThePassenger", [](HubFixture& f) { f.TakeRequest(); },
                                Trip::Phase::kToPassenger, true},
                    CancelPhase{"WithThePassengerOnBoard", [](HubFixture& f) { f.PickUpPassenger(); },
                                Trip::Phase::kToDestination, true},
                    CancelPhase{"WhenNoPassengerWasPlaced",
                                [](HubFixture& f) {
                                    // Far from the base places around kCarStart, so the request
                                    // ends without a passenger.
                                    f.MoveCarTo({5000, 0.3f, 5000});
                                    f.TakeRequest();
                                },
                                Trip::Phase::kToPassenger, false}),
    [](const testing::TestParamInfo<CancelPhase>& phase) { return std::string(phase.param.name); });

class CancelDuringDeliveryTest : public HubFixture {};

TEST_F(CancelDuringDeliveryTest, KeepsTheRewardAndTheRewardTextButEndsAsACancel) {
    PickUpPassenger();
    hub().wallet.Restore(10);
    // Worked out as a whole number, cut off and not rounded: a trip of 101 metres gives 40.4, so
    // 40 coins. The 10 restored above must still be there in the total.
    int reward = static_cast<int>(static_cast<float>(hub().trip.lengthMetres) * 0.4f);
    DriveInto(hub().destination);
    ASSERT_EQ(Count(TaxiEvents::kDelivery.Name()), 1);
    // 0.2 seconds is 12 frames, well inside the half second in which cancel can still be pressed.
    RunFor(0.2);
    ASSERT_TRUE(Shown(hub().cancelRequestButton))
        << "within the first half second the cancel button is still there";
    Press(hub().cancelRequestButton);
    EXPECT_TRUE(hub().destination->isDestroyPending());

    ASSERT_TRUE(RunUntil([this] { return Shown(hub().requestButton); }, 8));
    EXPECT_EQ(hub().wallet.coins(), 10 + reward);
    EXPECT_EQ(store.GetInt("Coin"), 10 + reward);
    EXPECT_FALSE(Shown(hub().cityButtons->showVideo)) << "no video offer after a cancel";
    RunFor(4);
    EXPECT_TRUE(Shown(hub().reward)) << "its timer went with the destination marker";
    // With the timer gone, the next request is what hides the reward text.
    Press(hub().requestButton);
    EXPECT_FALSE(Shown(hub().reward));
}

TEST_F(CancelDuringDeliveryTest, CancelAfterNoDestinationWasFoundLeavesThePhaseAtZero) {
    Vector3 near{600, 0.3f, 60};
    // Two places at x 600 and 1600, with the car moved to x 500: the first is 100 units away and
    // can supply the passenger, while the second, 1000 units further on, is not accepted as a
    // destination.
    UsePlaces({near, near + Vector3{1000, 0, 0}});
    MoveCarTo(near + Vector3{-100, 0, 0});
    PickUpPassenger();
    ASSERT_FALSE(hub().trip.toDestination());
    Ref<SceneObject> passenger = hub().passengerMarker;
    Press(hub().cancelRequestButton);
    ASSERT_TRUE(RunUntil([this] { return Shown(hub().requestButton); }, 8));
    EXPECT_FALSE(passenger);
    EXPECT_FALSE(Shown(hub().roofBox));
    EXPECT_FALSE(hub().trip.toDestination());
}

} // namespace
} // namespace kerbside
