/*
 * Plugs in a virtual SDL pad whose rumble callback records its orders in Motors, then checks the
 * motor levels a strength gives, the returned 1 or 0, and the setting that turns shaking off. The
 * settings are shared, so they are reset both before and after the test.
 */
#include "input/PadRumble.hpp"
#include "services/GameSettings.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace kerbside {
namespace {

// A virtual pad whose motors report what they were asked to do.
class PadRumbleTest : public testing::Test {
  protected:
    struct Motors {
        int calls = 0;
        Uint16 heavy = 0, light = 0;
    };

    void SetUp() override {
        GameSettings::Current() = GameSettings();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.vendor_id = 0x045e;
        desc.product_id = 0x028e;
        // SDL keeps this pointer and hands it to the callback, so motors must outlive the pad;
        // TearDown detaches it while the fixture still exists.
        desc.userdata = &motors;
        desc.Rumble = [](void* data, Uint16 heavy, Uint16 light) {
            auto* m = static_cast<Motors*>(data);
            ++m->calls;
            m->heavy = heavy;
            m->light = light;
            return 0;
        };
        index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_GameControllerOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The pad is closed before its device is detached, and the subsystem goes last. The checks
        // cover a SetUp that stopped halfway.
        if (pad)
            SDL_GameControllerClose(pad);
        if (index >= 0)
            SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GameSettings::Current() = GameSettings();
    }

    Motors motors;
    int index = -1;
    SDL_GameController* pad = nullptr;
};

TEST_F(PadRumbleTest, PadShakesByStrengthAndNotWhenTurnedOff) {
    EXPECT_EQ(PadRumble::Rumble(0.3f, 0.2f), 1);
    ASSERT_EQ(motors.calls, 1);
    // Kept aside because the next rumble overwrites the recorded levels.
    const Uint16 soft = motors.heavy;
    EXPECT_GT(soft, 0);
    EXPECT_LT(motors.light, soft) << "the light motor buzzes less";
    EXPECT_EQ(PadRumble::Rumble(1.f, 0.2f), 1);
    EXPECT_GT(motors.heavy, soft);
    EXPECT_EQ(motors.heavy, 65535);

    GameSettings::Current().padRumble = false;
    EXPECT_EQ(PadRumble::Rumble(1.f, 0.2f), 0);
    // The count stays at 2, so the motors got no order at all, not an order of zero strength.
    EXPECT_EQ(motors.calls, 2);
    GameSettings::Current().padRumble = true;
    EXPECT_EQ(PadRumble::Rumble(0.f, 0.2f), 0) << "no strength, no shake";
    EXPECT_EQ(motors.calls, 2);
}

} // namespace
} // namespace kerbside
