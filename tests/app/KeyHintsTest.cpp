/*
 * Checks the line of key hints against the keys bound, the input device and the language.
 * KeyHints::For builds the line afresh, while a KeyHints object keeps one and must notice when any
 * of the three changes. Key names come through a process-wide function that the fixture points at
 * SDL and clears again afterwards, together with the language.
 */
#include "app/window/KeyHints.hpp"

#include "core/lang/Texts.hpp"
#include "platform/KeyBindings.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace kerbside {
namespace {

class KeyHintsTest : public testing::Test {
  protected:
    void SetUp() override {
        KeyBindings::KeyNamer() = [](int key) {
            return std::string(SDL_GetScancodeName(static_cast<SDL_Scancode>(key)));
        };
    }
    void TearDown() override {
        KeyBindings::KeyNamer() = nullptr;
        Texts::SetLanguage(Language::Russian);
    }
};

TEST_F(KeyHintsTest, TheLineNamesTheBoundKeys) {
    Texts::SetLanguage(Language::Russian);
    EXPECT_EQ(KeyHints::For(false, KeyBindings()),
              "↑↓ W/S газ/тормоз   ←→ A/D руль   Пробел ручник   Shift нитро   C камера");
    // Each Assign has to succeed, or the expected line would not match. The arrows stay in the
    // line although the letters beside them change.
    KeyBindings keys;
    ASSERT_TRUE(keys.Assign(KeyBindings::Throttle, SDL_SCANCODE_I));
    ASSERT_TRUE(keys.Assign(KeyBindings::Brake, SDL_SCANCODE_K));
    ASSERT_TRUE(keys.Assign(KeyBindings::SteerLeft, SDL_SCANCODE_J));
    ASSERT_TRUE(keys.Assign(KeyBindings::SteerRight, SDL_SCANCODE_L));
    ASSERT_TRUE(keys.Assign(KeyBindings::Handbrake, SDL_SCANCODE_RCTRL));
    ASSERT_TRUE(keys.Assign(KeyBindings::Nitro, SDL_SCANCODE_RSHIFT));
    ASSERT_TRUE(keys.Assign(KeyBindings::Camera, SDL_SCANCODE_V));
    Texts::SetLanguage(Language::English);
    // SDL's \"Right Ctrl\" is shortened to RCtrl and \"Right Shift\" to plain Shift.
    EXPECT_EQ(KeyHints::For(false, keys),
              "↑↓ I/K gas/brake   ←→ J/L steer   RCtrl handbrake   Shift nitro   V camera");
    EXPECT_EQ(KeyHints::For(true, keys), Texts::Get("hud.padHints")) << "the pad's buttons are fixed";
}

// The HUD keeps the line from frame to frame and writes it again the moment a key, the device or
// the language changes.
TEST_F(KeyHintsTest, TheKeptLineFollowsARebindTheDeviceAndTheLanguage) {
    KeyHints hints;
    KeyBindings keys;
    const std::string first = hints.Current(false, keys);
    // The Russian words are Cyrillic, so a Latin C before a space can only be the camera key.
    EXPECT_NE(first.find("C "), std::string::npos);
    ASSERT_TRUE(keys.Assign(KeyBindings::Camera, SDL_SCANCODE_V));
    const std::string rebound = hints.Current(false, keys);
    EXPECT_EQ(rebound.find("C "), std::string::npos) << rebound;
    EXPECT_NE(rebound.find("V "), std::string::npos) << rebound;
    EXPECT_EQ(hints.Current(true, keys), Texts::Get("hud.padHints"));
    Texts::SetLanguage(Language::English);
    EXPECT_EQ(hints.Current(false, keys), KeyHints::For(false, keys));
    EXPECT_NE(hints.Current(false, keys), rebound);
}

} // namespace
} // namespace kerbside
