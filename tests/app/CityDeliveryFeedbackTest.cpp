#include "CityWindowFixture.hpp"

#include "app/feedback/GameFeedbackSource.hpp"

#include <gtest/gtest.h>

#include "core/AdvertCard.hpp"
#include "core/Button.hpp"
#include "districts/Saves.hpp"
#include "hub/Controller.hpp"
#include "physics/Rigidbody.hpp"

namespace kerbside {
namespace {

// A whole trip in the real city, drawn in a window: the taxi is put at the passenger and then just
// short of the destination, and rolls into it.
class CityDeliveryFeedback : public CityWindowFixture {
  protected:
    void SetUp() override {
        CityWindowFixture::SetUp();
        if (window)
            window->SetFeedbackSource(&source);
    }
    void TearDown() override {
        if (window)
            window->SetFeedbackSource(nullptr);
        CityWindowFixture::TearDown();
    }
    GameFeedbackSource source;

    void AfterFrame() override {
        // The interstitial after the pick-up is closed as soon as it lets a player close it.
        if (!AdvertCard::showing())
            return;
        AdvertCard::Advance(1.0 / 60);
        if (AdvertCard::canClose())
            AdvertCard::Close();
    }
    // Up to `seconds` of frames until `done` holds.
    template <class Done> bool FramesUntil(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done())
                return true;
            Frames(1);
        }
        return done();
    }
    void PutCarAt(const SceneObject& marker, float back, float speed) {
        Controller& hub = *Controller::I;
        Transform& car = hub.rb->gameObject().transform();
        Vector3 at = marker.transform().position();
        Vector3 from = car.position();
        Vector3 heading = Vector3{at.x - from.x, 0, at.z - from.z}.normalized();
        car.SetRotation(Quaternion::LookRotation(heading));
        car.SetPosition(at - heading * back + Vector3{0, 0.6f, 0});
        hub.rb->SetVelocity(heading * speed);
    }
};

TEST_F(CityDeliveryFeedback, ADeliveryShowsTheCoinsAndTheFareFlyingIntoTheBalance) {
    Controller& hub = *Controller::I;
    Frames(10);
    // A new player's first panel, read and closed.
    if (Saves* saves = engine->FindComponent<Saves>())
        saves->CloseInformationText();
    ASSERT_TRUE(hub.requestButton->Press());
    ASSERT_TRUE(FramesUntil(
        [&] { return hub.passengerMarker && hub.cancelRequestButton->gameObject().activeInHierarchy(); }, 5));
    PutCarAt(*hub.passengerMarker, 0, 0);
    ASSERT_TRUE(FramesUntil([&] { return hub.trip.toDestination() && hub.destination; }, 20)) << "no pick-up";
    ASSERT_TRUE(FramesUntil(
        [&] { return !AdvertCard::showing() && hub.rb->constraints() != RigidbodyConstraints::FreezeAll; },
        20));
    Frames(30);
    const int coinsBefore = hub.wallet.coins();

    PutCarAt(*hub.destination, 6, 6);
    ASSERT_TRUE(FramesUntil([&] { return hub.wallet.coins() != coinsBefore; }, 5)) << "no delivery";
    const FeedbackEffects& effects = window->feedback();
    // Once the delivery's fade has cleared the screen.
    ASSERT_TRUE(FramesUntil([&] { return !effects.flights().empty(); }, FeedbackEffects::kLongestWait + 0.1));
    ASSERT_EQ(effects.flights().size(), 1u) << "the fare takes off";
    EXPECT_EQ(effects.flights().front().text(), "+" + std::to_string(hub.wallet.coins() - coinsBefore));
    EXPECT_GT(effects.particles().Count(ParticleField::Kind::Coin), 0);
    Frames(16);
    Keep("delivery-coins");
    Frames(30);
    Keep("delivery-flight");
    ASSERT_EQ(effects.flights().size(), 1u);
    Frames(static_cast<int>(RewardFlight::kDuration * 60) - 46 + 2);
    EXPECT_TRUE(effects.flights().empty()) << "it has landed in the balance";
    Frames(60);
    Keep("delivery");
}

} // namespace
} // namespace kerbside
