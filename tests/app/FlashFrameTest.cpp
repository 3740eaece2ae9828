#include "CityWindowFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AdvertCard.hpp"
#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "districts/Saves.hpp"
#include "hub/Controller.hpp"
#include "physics/Rigidbody.hpp"

namespace kerbside {
namespace {

// What a frame looks like as a whole: its mean brightness and the share of its pixels that are
// all but black or all but white.
struct FrameLook {
    float mean = 0;
    float blackShare = 0;
    float whiteShare = 0;
};

FrameLook LookOf(const std::vector<std::uint8_t>& rgba) {
    FrameLook look;
    const size_t pixels = rgba.size() / 4;
    if (pixels == 0)
        return look;
    double sum = 0;
    size_t black = 0, white = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const int r = rgba[i * 4], g = rgba[i * 4 + 1], b = rgba[i * 4 + 2];
        sum += r + g + b;
        black += std::max({r, g, b}) < 20;
        white += std::min({r, g, b}) > 225;
    }
    look.mean = static_cast<float>(sum / (3.0 * static_cast<double>(pixels)));
    look.blackShare = static_cast<float>(black) / static_cast<float>(pixels);
    look.whiteShare = static_cast<float>(white) / static_cast<float>(pixels);
    return look;
}

// The city played with a look at every frame drawn: pausing, going on and closing an advert must
// never show a picture gone black or washed out white.
class FlashFrames : public CityWindowFixture {
  protected:
    void AfterFrame() override { looks.push_back(LookOf(Picture())); }
    void ExpectNoFlash(const char* what) {
        for (size_t i = 0; i < looks.size(); ++i) {
            SCOPED_TRACE(std::string(what) + ", frame " + std::to_string(i));
            EXPECT_LT(looks[i].blackShare, 0.6f) << "mean " << looks[i].mean;
            EXPECT_LT(looks[i].whiteShare, 0.6f) << "mean " << looks[i].mean;
            EXPECT_GT(looks[i].mean, 12.f);
        }
        looks.clear();
    }
    std::vector<FrameLook> looks;
};

TEST_F(FlashFrames, PausingAndGoingOnShowNoBlackOrWhiteFrame) {
    Controller& hub = *Controller::I;
    Frames(20);
    if (Saves* saves = engine->FindComponent<Saves>())
        saves->CloseInformationText();
    Frames(10);
    looks.clear();
    ASSERT_TRUE(hub.pauseButton->Press());
    Frames(45);
    ExpectNoFlash("pausing");
    ASSERT_TRUE(hub.continueButton->Press());
    Frames(20);
    ExpectNoFlash("going on");
}

// A pick-up brings an interstitial: the frames while it is up and after it closes are all pictures
// of the game.
TEST_F(FlashFrames, AnAdvertClosingShowsNoBlackOrWhiteFrame) {
    Controller& hub = *Controller::I;
    Frames(10);
    if (Saves* saves = engine->FindComponent<Saves>())
        saves->CloseInformationText();
    ASSERT_TRUE(hub.requestButton->Press());
    for (int i = 0;
         i < 300 && !(hub.passengerMarker && hub.cancelRequestButton->gameObject().activeInHierarchy()); ++i)
        Frames(1);
    ASSERT_TRUE(hub.passengerMarker);
    Transform& car = hub.rb->gameObject().transform();
    car.SetPosition(hub.passengerMarker->transform().position() + Vector3{0, 0.6f, 0});
    hub.rb->SetVelocity({});
    looks.clear();
    bool shown = false;
    for (int i = 0; i < 1200 && !shown; ++i) {
        Frames(1);
        shown = AdvertCard::showing();
    }
    ASSERT_TRUE(shown) << "the pick-up shows an advert";
    // The pick-up's own fade to black comes before it; from the card on, the game shows.
    looks.clear();
    int closed = 0;
    for (int i = 0; i < 1200 && !closed; ++i) {
        AdvertCard::Advance(1.0 / 60);
        if (AdvertCard::canClose()) {
            AdvertCard::Close();
            closed = i;
        }
        Frames(1);
    }
    ASSERT_TRUE(closed) << "the advert lets the player close it";
    Frames(40);
    ExpectNoFlash("around the advert's close");
}

// The trip's fades go to black and back: no frame of the fade back is brighter than the street once
// it is clear (the overlay's tint turns white for the fade back, its picture stays black).
TEST_F(FlashFrames, TheTripsFadeDarkensTheStreetAndNeverWashesItOut) {
    Controller& hub = *Controller::I;
    Frames(10);
    if (Saves* saves = engine->FindComponent<Saves>())
        saves->CloseInformationText();
    Frames(10);
    looks.clear();
    ASSERT_TRUE(hub.requestButton->Press());
    for (int i = 0; i < 300 && !hub.cancelRequestButton->gameObject().activeInHierarchy(); ++i)
        Frames(1);
    ASSERT_TRUE(hub.cancelRequestButton->gameObject().activeInHierarchy()) << "the request's fade ends";
    Frames(5);
    const float clear = looks.back().mean;
    float darkest = clear;
    for (size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_LT(looks[i].mean, clear + 6.f);
        EXPECT_LT(looks[i].whiteShare, 0.6f);
        darkest = std::min(darkest, looks[i].mean);
    }
    EXPECT_LT(darkest, clear * 0.5f) << "the fade goes dark";
}

} // namespace
} // namespace kerbside
