/*
 * Works the main menu's settings screen by pressing buttons and dragging sliders found by object
 * name. Most changes are checked twice: in the live Current() objects and in what Load() reads
 * back from an in-memory store, so a setting that is applied but not saved fails. The live objects
 * are shared by the whole process, so the fixture resets them around each test. The last test
 * builds a second menu to check the way back, from store to live settings.
 */
#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/Image.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/SettingsStore.hpp"
#include "core/Slider.hpp"
#include "core/lang/Texts.hpp"
#include "hub/KeyBindingsPanel.hpp"
#include "hub/SettingsPanel.hpp"
#include "scenes/MenuSceneBuilder.hpp"
#include "services/GameSettings.hpp"
#include "services/KeyBindings.hpp"
#include "services/PadBindings.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kerbside {
namespace {

// The settings screen of the main menu, on a memory store.
class SettingsScreenTest : public testing::Test {
  protected:
    // The store and the default settings must be in place before the menu is built, because the
    // menu reads saved settings as it starts. The frame of zero length lets the scene start
    // without time passing.
    void SetUp() override {
        SettingsStore::Install(&store);
        GameSettings::Current() = GameSettings();
        MenuSceneBuilder::Build(engine);
        engine.Frame(0);
        // The search includes hidden objects, since the panel is closed at this point.
        settings = engine.FindComponent<SettingsPanel>(true);
        // A fatal failure here keeps the test body from running, where Shown() would follow a null
        // pointer.
        ASSERT_NE(settings, nullptr);
    }
    // Language, settings and both sets of bindings outlive the fixture, so whatever a test changed
    // would leak into the next one. The store is uninstalled here because it is a member and is
    // about to be destroyed.
    void TearDown() override {
        Texts::SetLanguage(Language::Russian);
        SettingsStore::Install(nullptr);
        GameSettings::Current() = GameSettings();
        KeyBindings::Current() = KeyBindings();
        PadBindings::Current() = PadBindings();
    }
    // A missing name is reported as a failure, and the first widget of that kind is returned so
    // that the caller still has a valid reference and the test can go on. This needs at least one
    // W in the scene.
    template <class W> W& Named(const std::string& name) {
        for (W* w : engine.FindComponents<W>(true))
            if (w->gameObject().name == name)
                return *w;
        ADD_FAILURE() << "no " << name;
        return *engine.FindComponents<W>(true).front();
    }
    bool Press(const std::string& name) { return Named<Button>(name).Press(); }
    // Asks about the whole hierarchy, so a panel under a hidden parent counts as closed.
    bool Shown() const { return settings->panel && settings->panel->gameObject().activeInHierarchy(); }

    // Declared before the engine so that it is destroyed after it: members go in reverse order.
    MemorySettingsStore store;
    Engine engine;
    SettingsPanel* settings = nullptr;
};

TEST_F(SettingsScreenTest, OpensFromTheMainMenuAndGoesBack) {
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(Press("SettingsButton"));
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(Named<Button>("CloseSettingsButton").cancel) << "Esc and B go back";
    Press("CloseSettingsButton");
    EXPECT_FALSE(Shown());
}

// The steps build on one another: buttons and sliders first leave their defaults, then the reset
// has something to undo.
TEST_F(SettingsScreenTest, EveryChangeTakesHoldAtOnceAndIsSaved) {
    Press("SettingsButton");
    struct Case {
        const char* button;
        bool (*holds)(const GameSettings&);
        const char* key;
    };
    // Each check describes the value after a single press from the defaults. A negated one, like
    // the frame-time overlay, belongs to a setting that starts on. For settings with several
    // values it names the next step, such as camera 1.
    const Case cases[] = {
        {"MuteButton", [](const GameSettings& s) { return s.mute; }, "mute"},
        {"FrameTimeButton", [](const GameSettings& s) { return !s.frameTimeOverlay; }, "frameTimeOverlay"},
        {"FullScreenButton", [](const GameSettings& s) { return s.fullScreen; }, "fullScreen"},
        {"VerticalSyncButton", [](const GameSettings& s) { return !s.verticalSync; }, "verticalSync"},
        {"StartCameraButton", [](const GameSettings& s) { return s.startCamera == 1; }, "startCamera"},
        {"QualityButton", [](const GameSettings& s) { return s.quality == GameSettings::QualityHigh; },
         "quality"},
        {"SnakeGhostButton", [](const GameSettings& s) { return !s.snakeGhost; }, "snakeGhost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A copy, because the press changes the label in place.
        const std::string before = Named<Button>(c.button).label;
        ASSERT_TRUE(Press(c.button));
        EXPECT_TRUE(c.holds(GameSettings::Current()));
        EXPECT_TRUE(c.holds(GameSettings::Load(store))) << "saved";
        EXPECT_NE(Named<Button>(c.button).label, before) << "the button says the new value";
    }
    // A drag takes the slider's own value and not a fraction of its length: 1.8 for the steering
    // is read back as 1.8.
    Named<Slider>("MasterVolume").Drag(0.4f);
    Named<Slider>("SteeringSensitivity").Drag(1.8f);
    Named<Slider>("RenderScale").Drag(0.7f);
    EXPECT_FLOAT_EQ(GameSettings::Current().renderScale, 0.7f);
    EXPECT_FLOAT_EQ(GameSettings::Load(store).renderScale, 0.7f);
    EXPECT_FLOAT_EQ(GameSettings::Current().masterVolume, 0.4f);
    EXPECT_FLOAT_EQ(GameSettings::Load(store).masterVolume, 0.4f);
    EXPECT_FLOAT_EQ(GameSettings::Load(store).steeringSensitivity, 1.8f);

    // The language leaves the Russian default before the reset, so the loop below can tell a
    // language that was kept from one that was put back.
    ASSERT_TRUE(Press("LanguageButton"));
    ASSERT_TRUE(Press("ResetSettingsButton"));
    const GameSettings d;
    // Runs the same checks over the live settings and the saved ones; a reset that skipped the
    // store would fail on the second pass.
    for (const GameSettings& s : {GameSettings::Current(), GameSettings::Load(store)}) {
        EXPECT_EQ(s.mute, d.mute);
        EXPECT_EQ(s.frameTimeOverlay, d.frameTimeOverlay);
        EXPECT_EQ(s.fullScreen, d.fullScreen);
        EXPECT_EQ(s.startCamera, d.startCamera);
        EXPECT_EQ(s.snakeGhost, d.snakeGhost);
        EXPECT_EQ(s.masterVolume, d.masterVolume);
        EXPECT_EQ(s.steeringSensitivity, d.steeringSensitivity);
        EXPECT_EQ(s.quality, d.quality);
        EXPECT_EQ(s.renderScale, d.renderScale);
        EXPECT_EQ(s.language, Language::English)
            << "a player who cannot read the defaults' language keeps theirs";
    }
    // The label shows that the screen itself still speaks English, not just that the setting says
    // so.
    EXPECT_EQ(Named<Button>("CloseSettingsButton").label, "Back");
    EXPECT_FLOAT_EQ(Named<Slider>("MasterVolume").value, d.masterVolume) << "the sliders show the defaults";
}

TEST_F(SettingsScreenTest, AKeyButtonAsksForAKeyAndResetPutsTheKeysBack) {
    Press("SettingsButton");
    ASSERT_TRUE(Press("KeyBindingsButton"));
    KeyBindingsPanel* keys = engine.FindComponent<KeyBindingsPanel>(true);
    ASSERT_NE(keys, nullptr);
    ASSERT_TRUE(keys->panel->gameObject().activeInHierarchy());
    // The prompt as it reads while no key is awaited, copied for comparison after the press.
    const std::string idle = keys->prompt->text;
    // The key buttons are named by the number of their action.
    ASSERT_TRUE(Press("KeyButton" + std::to_string(KeyBindings::SteerLeft)));
    EXPECT_EQ(KeyBindings::Current().awaiting, KeyBindings::SteerLeft);
    EXPECT_NE(keys->prompt->text, idle) << "the prompt asks for the key";
    // The prompt must name the action being bound; the word is Russian because this test leaves
    // the language alone.
    EXPECT_NE(keys->prompt->text.find("Влево"), std::string::npos);
    Press("CloseKeyBindingsButton");
    EXPECT_EQ(KeyBindings::Current().awaiting, KeyBindings::kNoAction) << "leaving stops the waiting";

    // Both bindings are changed and saved directly, without the panel, so that the reset has live
    // and stored values to undo. Assign reports whether it took the binding, and a refusal here
    // would make the checks below pass for nothing.
    ASSERT_TRUE(KeyBindings::Current().Assign(KeyBindings::SteerLeft, 12));
    KeyBindings::Current().Save(store);
    ASSERT_TRUE(PadBindings::Current().Assign(PadBindings::Nitro, PadBindings::RightShoulder));
    PadBindings::Current().Save(store);
    Press("ResetSettingsButton");
    // The one reset button covers the pad as well as the keys.
    EXPECT_EQ(PadBindings::Current().controls[PadBindings::Nitro], PadBindings::X);
    EXPECT_EQ(PadBindings::Load(store).controls[PadBindings::Nitro], PadBindings::X);
    EXPECT_EQ(KeyBindings::Current().keys[KeyBindings::SteerLeft],
              KeyBindings().keys[KeyBindings::SteerLeft]);
    EXPECT_EQ(KeyBindings::Load(store).keys[KeyBindings::SteerLeft],
              KeyBindings().keys[KeyBindings::SteerLeft]);
}

TEST_F(SettingsScreenTest, SavedSettingsAreReadWhenTheMenuStarts) {
    GameSettings saved;
    saved.mute = true;
    saved.startCamera = 2;
    saved.Save(store);
    Engine another;
    // Cleared after saving, so the values checked below can have come only from the store.
    GameSettings::Current() = GameSettings();
    MenuSceneBuilder::Build(another);
    another.Frame(0);
    EXPECT_TRUE(GameSettings::Current().mute);
    EXPECT_EQ(GameSettings::Current().startCamera, 2);
}

} // namespace
} // namespace kerbside
