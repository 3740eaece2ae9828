#include "CityWindowFixture.hpp"

#include <gtest/gtest.h>

#include "core/Input.hpp"
#include "districts/Saves.hpp"

namespace kerbside {
namespace {

// The real city in a window with the medium preset: how often the sun's map is drawn again.
class ShadowRedraw : public CityWindowFixture {
  protected:
    int MapsDrawnOver(int frames) {
        const int before = window->renderStats().shadowMapsDrawn;
        Frames(frames);
        return window->renderStats().shadowMapsDrawn - before;
    }
};

TEST_F(ShadowRedraw, AParkedCarKeepsItsMapAndADrivingOneRedrawsItEveryOtherFrame) {
    ASSERT_EQ(window->quality().shadowEvery, 2);
    window->SetPlayerInput(false); // the test holds the throttle
    if (Saves* saves = engine->FindComponent<Saves>())
        saves->CloseInformationText();
    Frames(240); // the car settles on its springs and the camera behind it
    EXPECT_LE(MapsDrawnOver(60), 2) << "nothing moves: the map drawn before still serves";

    Input::drive().SetPedal(1);
    Frames(60);
    const int driving = MapsDrawnOver(60);
    EXPECT_GE(driving, 28) << "the car's shadow must follow it";
    EXPECT_LE(driving, 31) << "but not in every frame";
    Input::drive().SetPedal(0);
}

} // namespace
} // namespace kerbside
