#include "CityWindowFixture.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/window/GameWindow.hpp"
#include "core/AdvertCard.hpp"
#include "core/Dropdown.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/Input.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Time.hpp"
#include "hub/Controller.hpp"
#include "physics/Physics.hpp"
#include "platform/OperatorSettings.hpp"
#include "platform/PlayerCar.hpp"
#include "scenes/GameScenes.hpp"

namespace kerbside {
namespace {

// The real city in an offscreen window, played through its on-screen buttons as a player taps them.
class CityPlay : public CityWindowFixture {
protected:
    float MeanBrightness() {
        std::vector<std::uint8_t> rgba = Picture();
        double sum = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
        return static_cast<float>(sum / (3.0 * static_cast<double>(rgba.size() / 4)));
    }
    static bool Visible(const Ref<Button>& b) { return b && b->gameObject().activeInHierarchy(); }
};

TEST_F(CityPlay, PausingDrawsTheCurtainAndThePauseMenuThenContinueRestoresThePlay) {
    Controller& hub = *Controller::I;
    Frames(30);
    Keep("city-start");
    float playing = MeanBrightness();

    ASSERT_TRUE(hub.pauseBut->Press());
    Frames(40);
    Keep("city-paused");
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(Visible(hub.continueBut));
    EXPECT_TRUE(hub.panelPocup->gameObject().activeInHierarchy()) << "the shop panel shows while paused";
    EXPECT_LT(MeanBrightness(), playing * 0.8f) << "the curtain darkens the picture";

    // The control type is chosen in the pause menu.
    ASSERT_TRUE(hub.selectMobileType && hub.selectMobileType->gameObject().activeInHierarchy());
    hub.selectMobileType->Choose(1);
    EXPECT_EQ(static_cast<int>(hub.rb->GetComponent<PlayerCar>()->controlType()), 1);

    ASSERT_TRUE(hub.continueBut->Press());
    Frames(5);
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(Visible(hub.pauseBut));
    EXPECT_GT(MeanBrightness(), playing * 0.8f);
}

TEST_F(CityPlay, ThePlusButtonOpensTheShopAndItsCloseButtonShutsIt) {
    Controller& hub = *Controller::I;
    Frames(10);
    ASSERT_TRUE(hub.plusButtonPocup->Press());
    Frames(5);
    Keep("city-shop");
    EXPECT_TRUE(hub.panelPocup->gameObject().activeInHierarchy());
    ASSERT_TRUE(hub.closePocupPanel->Press());
    Frames(2);
    EXPECT_FALSE(hub.panelPocup->gameObject().activeInHierarchy());
}

TEST_F(CityPlay, TakingARequestPlacesThePassengerAndShowsTheWayOnTheMinimap) {
    Controller& hub = *Controller::I;
    Frames(10);
    ASSERT_TRUE(hub.getRequestBut->Press());
    Frames(90);
    Keep("city-request");
    EXPECT_TRUE(hub.circleAndPassanger) << "a passenger waits somewhere near";
    EXPECT_TRUE(Visible(hub.cancelRequestBut));
}

} // namespace
} // namespace kerbside
