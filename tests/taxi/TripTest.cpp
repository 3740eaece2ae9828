/*
 * Plays taxi trips from request to payment and checks the hub's state, its widgets, the saved
 * store and the event log at each stage. A press on the request button starts a fade to black, at
 * whose darkest point the passenger is placed; driving into the passenger marker places a
 * destination, and driving into that pays the fare. The tests step frames themselves, so durations
 * are counted in frames of kFrame. The order matters: Deliver needs a destination, which comes
 * from a pick-up, which needs a taken request. UsePlaces swaps in places whose distances force one
 * outcome where the choice of place matters.
 */
#include "core/MeshRenderer.hpp"
#include "core/Text.hpp"
#include "core/Time.hpp"
#include "hub/CityButtons.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Collider.hpp"
#include "support/HubFixture.hpp"
#include "taxi/GetTaxiRequest.hpp"
#include "taxi/TaxiEvents.hpp"

#include <climits>
#include <cmath>
#include <string>
#include <variant>
#include <vector>

namespace kerbside {
namespace {

// Adds to the hub fixture the readings that several tests share, and the delivery step that ends a
// trip.
class TripTest : public HubFixture {
  protected:
    // The car counts as frozen when its rigidbody has the full FreezeAll set, so a partial
    // constraint reads as not frozen.
    bool CarFrozen() const { return hub().rb->constraints() == RigidbodyConstraints::FreezeAll; }
    Image& Overlay() const { return *hub().blackColorImage; }

    // Reads one typed value out of a logged event. It returns a value, so it can't use the ASSERT
    // macros, which need a void function; a missing event or key is reported as a failure and T{}
    // comes back, so the test goes on without a null being followed.
    template <class T> static T Field(const EventLog::Event* e, const std::string& key) {
        EXPECT_NE(e, nullptr);
        if (!e)
            return T{};
        const EventLog::Value* v = e->Find(key);
        EXPECT_NE(v, nullptr) << "event " << e->name << " has no " << key;
        // std::get would throw on a value of another type, so the type is tested first and T{} is
        // returned instead.
        if (!v || !std::holds_alternative<T>(*v))
            return T{};
        return std::get<T>(*v);
    }

    // Searches the whole marker, since its look is built of several child objects. One enabled
    // mesh is enough for false; a marker without meshes gives true.
    static bool AllMeshesOff(SceneObject& marker) {
        for (MeshRenderer* m : marker.GetComponentsInChildren<MeshRenderer>(true))
            if (m->enabled)
                return false;
        return true;
    }
    static bool AllCollidersOff(SceneObject& marker) {
        for (Collider* c : marker.GetComponentsInChildren<Collider>(true))
            if (c->enabled)
                return false;
        return true;
    }

    // Where the arrow points, against where the target lies from it.
    float ArrowAlignment(const Ref<SceneObject>& target) const {
        Transform& arrow = hub().tr->transform();
        Vector3 toTarget = (target->transform().position() - arrow.position()).normalized();
        // Both vectors have length one, so the result is the cosine of the angle between them: 1
        // means dead on, and the 0.999 the tests ask for allows about 2.6 degrees.
        return Vector3::Dot(arrow.forward(), toTarget);
    }

    // Ends the trip by driving into the destination. The count is compared with the one before the
    // drive, so it must rise by exactly one. A failed ASSERT here leaves this helper but not the
    // test that called it.
    void Deliver() {
        ASSERT_TRUE(hub().destination) << "no destination to deliver to";
        int deliveries = Count(TaxiEvents::kDelivery.Name());
        DriveInto(hub().destination);
        ASSERT_EQ(Count(TaxiEvents::kDelivery.Name()), deliveries + 1);
    }
};

TEST_F(TripTest, RequestFreezesTheCarAndFadesToBlackInHalfASecond) {
    // The phase is set by hand to the end of a trip, so the check for toDestination() below proves
    // that the request resets it and not just that it began that way.
    hub().trip.phase = Trip::Phase::kToDestination;
    Press(hub().requestButton);
    EXPECT_EQ(Count(TaxiEvents::kRequest.Name()), 1);
    EXPECT_FALSE(hub().trip.toDestination());
    EXPECT_TRUE(CarFrozen());
    EXPECT_FALSE(Shown(hub().requestButton));
    EXPECT_FALSE(Shown(hub().cancelRequestButton));
    EXPECT_GT(Overlay().color.a, 0) << "the first fade step runs at once";

    int frames = 0;
    // The arrow comes on at full black, so it marks the end of the fade. The cap of 120 frames,
    // two seconds, keeps a fade that never ends from hanging the test.
    while (!Shown(hub().arrow) && frames < 120) {
        EXPECT_FALSE(Shown(hub().roofSign));
        EXPECT_FALSE(hub().passengerMarker);
        Frame();
        ++frames;
    }
    // 2 × frame time of alpha per step: 30 steps of 1/60 s, plus the step that sees it dark.
    EXPECT_GE(frames * kFrame, 0.5 - 1e-9);
    // Two frames of slack are allowed for the step that sees the screen dark: at 1/60 s a frame
    // the limit is about 0.533 s.
    EXPECT_LE(frames * kFrame, 0.5 + 2 * kFrame + 1e-9);
    EXPECT_GE(Overlay().color.a, 1);
    EXPECT_TRUE(Shown(hub().roofSign));
    ASSERT_TRUE(hub().passengerMarker);
    ASSERT_EQ(Count(TaxiEvents::kPassengerPlaced.Name()), 1);
    EXPECT_EQ(Field<int>(Last(TaxiEvents::kPassengerPlaced.Name()), "place"), hub().trip.passengerPlace);
    // The event carries the car's position, which must still be the start because the car has been
    // frozen since the press.
    EXPECT_LT(Vector3::Distance(Field<Vector3>(Last(TaxiEvents::kPassengerPlaced.Name()), "car"), kCarStart),
              1e-3f);
}

TEST_F(TripTest, TheScreenStaysBlackForExactlyThreeTenthsOfASecond) {
    Press(hub().requestButton);
    // The arrow appearing is the moment of full black, from which the frames below are counted.
    ASSERT_TRUE(RunUntil([this] { return Shown(hub().arrow); }, 2));
    // Seventeen frames, about 0.283 s, must pass with the screen still black; the eighteenth,
    // after the loop, makes 0.3 s and begins the fade back. The red channel tells the two apart: 0
    // while the tint is black, 1 once it turns white.
    for (int i = 1; i < 18; ++i) {
        Frame();
        ASSERT_EQ(Overlay().color.r, 0) << "fade back began " << i << " frames after full black";
    }
    Frame();
    EXPECT_EQ(Overlay().color.r, 1) << "the fade back sets a white tint as it starts";
    EXPECT_LT(Overlay().color.a, 1);
}

TEST_F(TripTest, FadeBackReleasesTheCarAndOffersCancelThenTheHintGoesAfterThreeSeconds) {
    Press(hub().requestButton);
    // A white tint marks the first step of the fade back, so the count below starts there.
    ASSERT_TRUE(RunUntil([this] { return Overlay().color.r == 1; }, 2));
    int frames = 0;
    while (!Shown(hub().cancelRequestButton) && frames < 120) {
        EXPECT_TRUE(CarFrozen());
        EXPECT_FALSE(Shown(hub().goToPassengerText));
        Frame();
        ++frames;
    }
    // The fade back takes half a second like the fade to black; two frames either way cover the
    // steps at its start and end.
    EXPECT_GE(frames * kFrame, 0.5 - 2 * kFrame);
    EXPECT_LE(frames * kFrame, 0.5 + 2 * kFrame);
    EXPECT_EQ(Overlay().color, Color::Clear());
    EXPECT_FALSE(CarFrozen());
    EXPECT_TRUE(hub().cancelRequestButton->interactable);
    EXPECT_FALSE(Shown(hub().requestButton));
    EXPECT_TRUE(Shown(hub().goToPassengerText));
    // These are 179 frames, about 2.98 s, with the hint still up; the single Frame after the check
    // completes 180, which is three seconds.
    for (int i = 1; i < 180; ++i)
        Frame();
    EXPECT_TRUE(Shown(hub().goToPassengerText)) << "hidden before three seconds";
    Frame();
    EXPECT_FALSE(Shown(hub().goToPassengerText));
}

TEST_F(TripTest, ArrowPointsAtThePassengerWhileOnTheWay) {
    TakeRequest();
    ASSERT_TRUE(hub().passengerMarker);
    // The car is moved after the passenger was placed, so an arrow that kept its first direction
    // would fail here.
    MoveCarTo(kCarStart + Vector3{3, 0, 7});
    RunFor(0.1);
    EXPECT_GT(ArrowAlignment(hub().passengerMarker), 0.999f);
}

TEST_F(TripTest, PickUpPlacesTheDestinationAtLeast300AwayAndMakesThePassengerInert) {
    TakeRequest();
    ASSERT_TRUE(hub().passengerMarker);
    // Kept apart from the hub's own reference, so the marker can still be examined whatever the
    // hub does with its field.
    Ref<SceneObject> passenger = hub().passengerMarker;
    int place = hub().trip.passengerPlace;
    Vector3 passengerPlace = hub().passengerPositions[static_cast<size_t>(place)];

    // Contact with the marker is the pick-up; the checks up to the roof box are made before the
    // screen is fully black.
    DriveInto(passenger);
    ASSERT_EQ(Count(TaxiEvents::kPickup.Name()), 1);
    EXPECT_EQ(Field<int>(Last(TaxiEvents::kPickup.Name()), "place"), place);
    EXPECT_TRUE(Shown(hub().cancelRequestButton));
    EXPECT_FALSE(hub().cancelRequestButton->interactable);
    EXPECT_TRUE(CarFrozen());
    ASSERT_TRUE(hub().trip.toDestination()) << "the destination is placed at once";
    ASSERT_TRUE(hub().destination);
    // The distance is taken from the passenger's place and not from the car, as the trip's length
    // is.
    float distance = Vector3::Distance(hub().destination->transform().position(), passengerPlace);
    EXPECT_GE(distance, 300);
    // The length is the distance with its fraction cut off, so 300.7 m counts as 300.
    EXPECT_EQ(hub().trip.lengthMetres, static_cast<int>(distance));
    EXPECT_EQ(Field<int>(Last(TaxiEvents::kDestinationPlaced.Name()), "length"), hub().trip.lengthMetres);
    EXPECT_FALSE(Shown(hub().roofBox)) << "the box appears at full black";

    ASSERT_TRUE(RunUntil([this] { return Shown(hub().roofBox); }, 2));
    EXPECT_TRUE(Shown(hub().deliverPassengerText));
    ASSERT_TRUE(passenger);
    EXPECT_TRUE(AllMeshesOff(*passenger));
    EXPECT_TRUE(AllCollidersOff(*passenger));
    for (Collider* c : passenger->GetComponentsInChildren<Collider>(true))
        EXPECT_FALSE(c->isTrigger);

    // The cancel button was shown but disabled during the pick-up; its becoming usable marks the
    // end of the fade back, when the car is free too.
    ASSERT_TRUE(RunUntil([this] { return hub().cancelRequestButton->interactable; }, 5));
    EXPECT_FALSE(CarFrozen());
    RunFor(0.1);
    EXPECT_GT(ArrowAlignment(hub().destination), 0.999f);
}

TEST_F(TripTest, DeliveryPaysWritesTheStoreAndEndsWithTheVideoOffer) {
    PickUpPassenger();
    // A known balance and distance are set after the pick-up, so the checks show that the delivery
    // adds to both and doesn't overwrite them.
    hub().wallet.Restore(10);
    hub().drivenDistance = 50;
    int length = hub().trip.lengthMetres;
    // The fare is worked out in float and then truncated, not rounded: 812 m gives 324.8 and pays
    // 324.
    int reward = static_cast<int>(static_cast<float>(length) * 0.4f);
    // The fare the HUD shows before the delivery is the one the delivery pays.
    EXPECT_EQ(Trip::FareFor(length), reward);
    // Both markers are held by reference, since the test goes on asking after them when the trip
    // is over; such a reference turns false once its object is destroyed.
    Ref<SceneObject> passenger = hub().passengerMarker;
    Ref<SceneObject> destination = hub().destination;

    Deliver();
    EXPECT_EQ(hub().wallet.coins(), 10 + reward);
    EXPECT_EQ(hub().wallet.label->text, std::to_string(10 + reward));
    // The default of -1 can't be mistaken for a balance, so a value that was not written shows up
    // as a failure.
    EXPECT_EQ(store.GetInt("Coin", -1), 10 + reward);
    EXPECT_FLOAT_EQ(store.GetFloat("proidDistance", -1), 50.f + static_cast<float>(length));
    EXPECT_FLOAT_EQ(hub().drivenDistance, 50.f + static_cast<float>(length));
    EXPECT_TRUE(Shown(hub().reward));
    EXPECT_EQ(hub().reward->text, "Заработано - " + std::to_string(reward));
    const EventLog::Event* delivery = Last(TaxiEvents::kDelivery.Name());
    EXPECT_EQ(Field<int>(delivery, "length"), length);
    EXPECT_EQ(Field<int>(delivery, "reward"), reward);
    EXPECT_EQ(Field<int>(delivery, "coins"), 10 + reward);
    ASSERT_TRUE(destination);
    EXPECT_TRUE(destination->activeSelf()) << "the destination stays, inert";
    EXPECT_TRUE(AllMeshesOff(*destination));
    EXPECT_TRUE(AllCollidersOff(*destination));
    ASSERT_TRUE(passenger);
    EXPECT_FALSE(passenger->activeSelf());
    EXPECT_FALSE(Shown(hub().arrow));
    EXPECT_TRUE(CarFrozen());
    EXPECT_TRUE(hub().trip.toDestination());

    // The wait ends when the reference turns false, which is the moment the marker is destroyed;
    // until then it was merely inactive.
    ASSERT_TRUE(RunUntil([&] { return !passenger; }, 2)) << "the passenger marker goes at full black";
    EXPECT_FALSE(Shown(hub().roofBox));
    EXPECT_FALSE(Shown(hub().roofSign));
    EXPECT_FALSE(Shown(hub().cancelRequestButton));
    EXPECT_FALSE(Shown(hub().cityButtons->showVideo));

    ASSERT_TRUE(RunUntil([this] { return Shown(hub().requestButton); }, 2));
    EXPECT_FALSE(CarFrozen());
    EXPECT_TRUE(Shown(hub().cityButtons->showVideo));
    EXPECT_TRUE(Shown(hub().cityButtons->videoOfferSlider));
    EXPECT_TRUE(hub().trip.toDestination()) << "the phase stays 1 until the next request";
    EXPECT_TRUE(destination);

    ASSERT_TRUE(RunUntil([this] { return !Shown(hub().reward); }, 3));

    // A new request starts the next trip, so the phase goes back at once, while the old
    // destination is looked for after one more frame.
    Press(hub().requestButton);
    EXPECT_FALSE(hub().trip.toDestination());
    Frame();
    EXPECT_FALSE(destination) << "the next request removes the old destination";
}

TEST_F(TripTest, CoinsStopAtTheLargestBalanceInsteadOfOverflowing) {
    PickUpPassenger();
    // Ten short of the limit is enough: a destination is at least 300 m away, so the fare is at
    // least 120 and a plain sum would pass INT_MAX.
    hub().wallet.Restore(INT_MAX - 10);
    Deliver();
    EXPECT_EQ(hub().wallet.coins(), INT_MAX);
    EXPECT_EQ(hub().wallet.label->text, std::to_string(INT_MAX));
    EXPECT_EQ(store.GetInt("Coin"), INT_MAX);
}

TEST_F(TripTest, CollidersNotTaggedPChangeNothing) {
    TakeRequest();
    ASSERT_TRUE(hub().passengerMarker);
    MoveCarTo(kCarStart);
    for (const char* tag : {"Player", "Untagged", "AIVehicle"}) {
        SCOPED_TRACE(tag);
        SceneObject& intruder = engine->CreateObject(std::string("Intruder-") + tag);
        intruder.tag = tag;
        intruder.transform().SetPosition(hub().passengerMarker->transform().position());
        // Without gravity the intruder stays inside the marker for the whole 0.2 s and doesn't
        // fall out of it.
        intruder.AddComponent<Rigidbody>().useGravity = false;
        intruder.AddComponent<BoxCollider>().size = {2, 2, 2};
        RunFor(0.2);
        EXPECT_EQ(Count(TaxiEvents::kPickup.Name()), 0);
        EXPECT_FALSE(hub().trip.toDestination());
        EXPECT_TRUE(hub().cancelRequestButton->interactable);
        EXPECT_FALSE(CarFrozen());
        // The intruder is removed before the next tag is tried, so each pass has one intruder at
        // the marker.
        Object::Destroy(intruder);
        Frame();
    }
}

// The order cycle works on the hub it is handed by the scene's builder, never on whichever hub
// happens to be running.
TEST_F(TripTest, AnOrderComponentWithoutAHubLeavesTheScenesTripAlone) {
    GetTaxiRequest& stray = engine->CreateObject("StrayOrders").AddComponent<GetTaxiRequest>();
    Frame();
    stray.GetRequest();
    // A request that got through would show after one second: half a second of fade and three
    // tenths of black are over, but the half-second fade back is not, so the car would still be
    // frozen and the overlay not clear.
    RunFor(1.0);
    EXPECT_EQ(Count(TaxiEvents::kRequest.Name()), 0);
    EXPECT_FALSE(CarFrozen());
    EXPECT_TRUE(Shown(hub().requestButton));
    EXPECT_EQ(Overlay().color, Color::Clear());
    EXPECT_FALSE(hub().passengerMarker);
}

// One road length and the fare expected for it.
struct TripCase {
    float length;
    int reward;
};

class TripLengthTest : public TripTest, public testing::WithParamInterface<TripCase> {};

// Five places at each end of a straight road: whichever end the passenger waits at, the
// destination is the other end (the last place is never a destination, and places at the same end
// are too near).
TEST_P(TripLengthTest, PaysTheTruncatedLengthTimesFourTenths) {
    const TripCase trip = GetParam();
    Vector3 a{500, 0.3f, 100};
    Vector3 b = a + Vector3{trip.length, 0, 0};
    UsePlaces({a, a, a, a, a, b, b, b, b, b});
    // From the middle both ends are equally far, so either may get the passenger. Even the longest
    // road, 1000 m, leaves 500 m to each end, inside the 850 m within which a passenger can be
    // placed.
    MoveCarTo((a + b) * 0.5f);
    hub().wallet.Restore(10);
    PickUpPassenger();
    ASSERT_TRUE(hub().trip.toDestination());
    EXPECT_EQ(hub().trip.lengthMetres, static_cast<int>(trip.length));
    Deliver();
    EXPECT_EQ(hub().wallet.coins(), 10 + trip.reward);
    EXPECT_EQ(hub().reward->text, "Заработано - " + std::to_string(trip.reward));
    EXPECT_EQ(store.GetInt("Coin"), 10 + trip.reward);
    // The store gets the truncated length: the 300.7 m road adds 300.
    EXPECT_FLOAT_EQ(store.GetFloat("proidDistance"), static_cast<float>(static_cast<int>(trip.length)));
}

// The lengths sit around the two truncations: 300.7 becomes 300 and pays 120, 301 gives 120.4 and
// also pays 120, 812 gives 324.8 and pays 324.
INSTANTIATE_TEST_SUITE_P(Lengths, TripLengthTest,
                         testing::Values(TripCase{300, 120}, TripCase{300.7f, 120}, TripCase{301, 120},
                                         TripCase{812, 324}, TripCase{1000, 400}));

TEST_F(TripTest, PlacesNearerThan300AreNeverADestination) {
    Vector3 a{500, 0.3f, 100};
    // A tenth of a metre under the limit, so the other end is too near whichever end the passenger
    // waits at.
    Vector3 b = a + Vector3{299.9f, 0, 0};
    UsePlaces({a, a, a, b, b, b});
    MoveCarTo((a + b) * 0.5f);
    PickUpPassenger();
    EXPECT_FALSE(hub().trip.toDestination());
    EXPECT_FALSE(hub().destination);
    EXPECT_EQ(Count(TaxiEvents::kDestinationPlaced.Name()), 0);
}

TEST_F(TripTest, TheLastPlaceIsAPassengerPlaceButNeverADestination) {
    Vector3 near{600, 0.3f, 60};
    Vector3 far = near + Vector3{1000, 0, 0};
    // The car is 100 m from the near place and 1100 m from the far one. With 850 m as the limit
    // the passenger can be placed only at the near one, which leaves nothing to chance.
    MoveCarTo(near + Vector3{-100, 0, 0});

    SCOPED_TRACE("passenger at the last place");
    // The near place is now last in the list with index 1, and the far one, 1000 m away with index
    // 0, is free to be the destination.
    UsePlaces({far, near});
    PickUpPassenger();
    EXPECT_EQ(Field<int>(Last(TaxiEvents::kPickup.Name()), "place"), 1);
    EXPECT_TRUE(hub().trip.toDestination());
    EXPECT_EQ(Field<int>(Last(TaxiEvents::kDestinationPlaced.Name()), "place"), 0);
}

TEST_F(TripTest, WithOnlyTheLastPlaceFarEnoughNoDestinationIsFound) {
    Vector3 near{600, 0.3f, 60};
    Vector3 far = near + Vector3{1000, 0, 0};
    MoveCarTo(near + Vector3{-100, 0, 0});
    // The same two places in the other order: the far one is now last, so it is ruled out as a
    // destination although it is far enough.
    UsePlaces({near, far});
    PickUpPassenger();
    EXPECT_EQ(Field<int>(Last(TaxiEvents::kPickup.Name()), "place"), 0);
    EXPECT_FALSE(hub().trip.toDestination());
    EXPECT_FALSE(hub().destination);
    EXPECT_EQ(Count(TaxiEvents::kDestinationNotPlaced.Name()), 1);
    // The pick-up fade still completes: the box is on, and the arrow keeps to the passenger.
    EXPECT_TRUE(Shown(hub().roofBox));
    EXPECT_FALSE(CarFrozen());
    // Moving the car sideways changes the direction to the passenger, so the arrow has to have
    // been turned again to pass.
    MoveCarTo(near + Vector3{-100, 0, 30});
    RunFor(0.1);
    EXPECT_GT(ArrowAlignment(hub().passengerMarker), 0.999f);
}

TEST_F(TripTest, NoPlaceWithin850OfTheCarPlacesNoPassenger) {
    // The car is put far away from the places, so the search finds nothing, yet the fades and the
    // cancel button must work as usual.
    MoveCarTo({5000, 0.3f, 5000});
    TakeRequest();
    EXPECT_EQ(Count(TaxiEvents::kPassengerNotPlaced.Name()), 1);
    EXPECT_EQ(Count(TaxiEvents::kPassengerPlaced.Name()), 0);
    EXPECT_FALSE(hub().passengerMarker);
    EXPECT_TRUE(Shown(hub().arrow)) << "shown, with nothing to point at";
    EXPECT_TRUE(Shown(hub().cancelRequestButton));
    EXPECT_FALSE(CarFrozen());
}

TEST_F(TripTest, FarRingIsTriedWhenNothingIsNear) {
    Vector3 place{600, 0.3f, 60};
    UsePlaces({place});
    // At 600 m the place is still taken; at 851 m, tried below, it lies just past the 850 m limit
    // and is refused.
    MoveCarTo(place + Vector3{0, 0, 600});
    TakeRequest();
    ASSERT_TRUE(hub().passengerMarker);
    EXPECT_EQ(hub().passengerMarker->transform().position(), place);
    MoveCarTo(place + Vector3{0, 0, 851});
    Press(hub().cancelRequestButton);
    // The cancelled order has to run its course until the request button is back, or the next
    // request could not be pressed.
    ASSERT_TRUE(RunUntil([this] { return Shown(hub().requestButton); }, 6));
    TakeRequest();
    EXPECT_FALSE(hub().passengerMarker);
}

TEST_F(TripTest, MarkersStandUprightAtTheirPlaces) {
    TakeRequest();
    ASSERT_TRUE(hub().passengerMarker);
    SceneObject& marker = *hub().passengerMarker;
    // The start values lie far outside the marker's heights, so the first vertex replaces both.
    float lowest = 1e9f, highest = -1e9f;
    for (MeshRenderer* look : marker.GetComponentsInChildren<MeshRenderer>(true)) {
        Transform& t = look->transform();
        // Measured vertex by vertex in world space, so a part that is turned or scaled by its
        // parents counts as it really stands.
        for (Vector3 v : look->mesh->vertices) {
            float y = t.TransformPoint(v).y;
            lowest = std::fmin(lowest, y);
            highest = std::fmax(highest, y);
        }
    }
    Vector3 place = marker.transform().position();
    EXPECT_NEAR(lowest, place.y, 0.05f) << "the ring lies on the kerb";
    EXPECT_GT(highest - place.y, 1.4f) << "the passenger stands up";
}

} // namespace
} // namespace kerbside
