#include "app/feedback/GameFeedbackSource.hpp"
#include "effects/FeedbackEffects.hpp"
#include "render/WorldRenderer.hpp"
#include "support/HubFixture.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kerbside {
namespace {

// The hub's trip with the window's effects watching: a delivery bursts coins at the car and sends
// the fare flying from the car into the balance label.
class DeliveryFeedbackTest : public HubFixture {
  protected:
    static constexpr float kWidth = 1280, kHeight = 720;

    // A frame of the game and of the window's effects, seen by a camera behind the car.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
            effects.Advance(*engine, static_cast<float>(kFrame));
            effects.Aim(CameraBehindCar(), kWidth, kHeight, balance);
        }
    }
    Matrix4 CameraBehindCar() const {
        ViewPose view;
        view.position = car.root->transform().position() + Vector3{0, 3, -8};
        view.rotation = Quaternion::Euler(12, 0, 0);
        return WorldRenderer::ViewProjection(view, static_cast<int>(kWidth), static_cast<int>(kHeight));
    }
    void Deliver() {
        ASSERT_TRUE(hub().destination);
        MoveCarTo(hub().destination->transform().position());
        int frames = 0;
        while (Count("delivery") == 0 && frames++ < 10)
            Frames(1);
        ASSERT_EQ(Count("delivery"), 1);
    }

    void SetUp() override {
        HubFixture::SetUp();
        effects.SetSource(&source);
    }

    GameFeedbackSource source;
    FeedbackEffects effects;
    RewardFlight::Point balance{1180, 40};
};

TEST_F(DeliveryFeedbackTest, NothingFliesBeforeTheDelivery) {
    PickUpPassenger();
    Frames(30);
    EXPECT_TRUE(effects.flights().empty());
    EXPECT_EQ(effects.particles().Count(ParticleField::Kind::Coin), 0);
}

TEST_F(DeliveryFeedbackTest, ADeliveryBurstsCoinsAtTheCarAndFliesTheFareIntoTheBalance) {
    PickUpPassenger();
    Frames(2);
    Deliver();
    const int reward = std::get<int>(*Last("delivery")->Find("reward"));
    ASSERT_GT(reward, 0);
    // The delivery fades the screen out and in again: the coins wait until it is clear.
    int waited = 0;
    while (effects.flights().empty() && waited++ < 600)
        Frames(1);
    ASSERT_EQ(effects.flights().size(), 1u) << "the fare takes off";
    EXPECT_GT(waited * kFrame, 0.8) << "not behind the dark screen";
    EXPECT_LE(waited * kFrame, FeedbackEffects::kLongestWait + kFrame);
    EXPECT_LT(hub().blackColorImage->color.a, FeedbackEffects::kClearEnough);

    const Vector3 carAt = car.root->transform().position();
    const auto& live = effects.particles().live();
    ASSERT_EQ(effects.particles().Count(ParticleField::Kind::Coin), FeedbackEffects::kCoinsPerDelivery);
    for (const ParticleField::Particle& p : live) {
        if (p.kind == ParticleField::Kind::Coin) {
            ASSERT_LT(Vector3::Distance(p.position, carAt), 3.f) << "the coins burst out of the car";
        }
    }

    ASSERT_EQ(effects.flights().size(), 1u);
    const RewardFlight& flight = effects.flights().front();
    EXPECT_EQ(flight.text(), "+" + std::to_string(reward));
    // It starts where the car is on screen: in the lower middle of the picture behind it.
    RewardFlight::Point start = flight.Position(balance, kHeight);
    EXPECT_NEAR(start.x, kWidth / 2, kWidth * 0.1f);
    EXPECT_GT(start.y, kHeight * 0.3f);

    // On its way it gets ever nearer the balance and ends in it.
    float lastDistance = 1e9f;
    int frames = 0;
    while (!effects.flights().empty() && frames++ < 120) {
        const RewardFlight& f = effects.flights().front();
        if (f.age() > RewardFlight::kRiseSeconds) {
            RewardFlight::Point at = f.Position(balance, kHeight);
            float distance = std::hypot(at.x - balance.x, at.y - balance.y);
            EXPECT_LE(distance, lastDistance + 0.5f);
            lastDistance = distance;
        }
        Frames(1);
    }
    EXPECT_LT(lastDistance, 40.f) << "its last place is at the balance";
    EXPECT_TRUE(effects.flights().empty()) << "it ends there";
    EXPECT_NEAR(frames * kFrame, RewardFlight::kDuration, 3 * kFrame);
    EXPECT_GT(effects.balanceFlash(), 0.5f) << "the balance flashes as it lands";

    Frames(90);
    EXPECT_EQ(effects.particles().Count(ParticleField::Kind::Coin), 0)
        << "the coins are gone after their fall";
    EXPECT_EQ(effects.balanceFlash(), 0);
}

TEST(RewardFlightTest, TheFlightEndsExactlyAtTheBalanceWhereverTheWindowPutsIt) {
    RewardFlight flight(187, {640, 500});
    flight.Advance(RewardFlight::kDuration);
    ASSERT_TRUE(flight.done());
    for (RewardFlight::Point balance : {RewardFlight::Point{1180, 40}, RewardFlight::Point{60, 30}}) {
        RewardFlight::Point end = flight.Position(balance, 720);
        EXPECT_NEAR(end.x, balance.x, 1e-3f);
        EXPECT_NEAR(end.y, balance.y, 1e-3f);
    }
}

} // namespace
} // namespace kerbside
