/*
 * Checks that the game's words fit the places they are drawn in, measured in pixels with the HUD
 * font at a landscape and a portrait screen size. One fixture builds a scene by its index, pushes
 * it into its wordiest states and compares the widgets' words with their room; the other needs no
 * scene and measures the lines the window draws itself. Both need an ImGui context and a built
 * font atlas before measuring. The language, the key bindings and the key namer are shared static
 * state, so tests set what they rely on and the teardown puts defaults back.
 */
#include "ScreenWords.hpp"
#include "core/Input.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/SettingsStore.hpp"
#include "core/lang/Texts.hpp"
#include "hub/Controller.hpp"
#include "hub/KeyBindingsPanel.hpp"
#include "hub/SettingsPanel.hpp"
#include "hud/AdvertCardView.hpp"
#include "hud/ControlHints.hpp"
#include "hud/HudExtras.hpp"
#include "hud/HudExtrasPainter.hpp"
#include "hud/HudFonts.hpp"
#include "hud/HudLayout.hpp"
#include "hud/HudText.hpp"
#include "hud/WidgetPainter.hpp"
#include "physics/Physics.hpp"
#include "scenes/GameScenes.hpp"
#include "services/GameSettings.hpp"
#include "services/KeyBindings.hpp"
#include "services/OperatorSettings.hpp"
#include "snake/SnakeRun.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>
#include <string>
#include <vector>

namespace kerbside {
namespace {

// The sizes the game is played at: a laptop's window and a phone held upright.
const std::pair<float, float> kScreens[] = {{1280, 720}, {720, 1280}};

// Every scene of the game built in English, its words measured with the HUD's own font.
class EnglishScreensTest : public testing::TestWithParam<int> {
  protected:
    // ImGui::GetIO() needs a live context, so the context comes first, and the atlas is built
    // before any text is measured. A fatal assertion here skips the test's body but still runs
    // TearDown, which must therefore cope with an engine that was never made.
    void SetUp() override {
        m_imgui = ImGui::CreateContext();
        fonts.Load();
        ImGui::GetIO().Fonts->Build();
        ASSERT_TRUE(fonts.hasCyrillic()) << "the HUD font is missing; measuring another would say nothing";
        // Bindings hold scancodes as plain ints; SDL's names for them give the key labels real
        // words to measure.
        KeyBindings::KeyNamer() = [](int key) {
            return std::string(SDL_GetScancodeName(static_cast<SDL_Scancode>(key)));
        };
        std::string error;
        ASSERT_TRUE(OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error)) << error;
        SettingsStore::Install(&store);
        // The language goes both into the store and into Texts, and both before the scene is
        // built, so words fetched during the build are English whichever of the two they go by.
        GameSettings::SaveLanguage(store, Language::English);
        Texts::SetLanguage(Language::English);
        Input::Reset();
        GameScenes::RegisterAll();
        engine = std::make_unique<Engine>();
        Physics::Install(*engine);
        // The parameter is the scene's index. One frame of a sixtieth of a second follows the
        // load, so the tests see the scene after its first update.
        engine->LoadSceneNow(GetParam());
        engine->Frame(1.0 / 60);
    }
    void TearDown() override {
        // The engine goes first, while the store and the ImGui context it ran with still exist.
        // The rest resets shared statics, so a later test in the same process does not inherit
        // English, changed settings or rebound keys.
        engine.reset();
        SettingsStore::Install(nullptr);
        Input::Reset();
        Texts::SetLanguage(Language::Russian);
        GameSettings::Current() = GameSettings();
        KeyBindings::Current() = KeyBindings();
        KeyBindings::KeyNamer() = nullptr;
        ImGui::DestroyContext(m_imgui);
    }

    // The words that do not fit their widget at a screen size, one line each.
    std::vector<std::string> Overflows(float width, float height) {
        std::vector<std::string> found;
        const HudLayout layout(width, height);
        for (const ScreenWords& w : ScreenWords::Of(*engine)) {
            // The room comes from WidgetPainter, so the words are held against the painter's own
            // text area and not a second copy of its rules.
            const ScreenRect room = WidgetPainter::TextRect(layout, *w.widget);
            // A dropdown's text is half as high as its rectangle, so one 44 px high is measured at
            // 22 px. Other widgets go by their font size, which the layout turns into pixels for
            // this screen.
            const float pixels = dynamic_cast<const Dropdown*>(w.widget)
                                     ? layout.RectOf(*w.widget).height * 0.5f
                                     : layout.TextPixelsOf(*w.widget, FontSizeOf(*w.widget));
            const auto [wide, tall] = m_text.MeasureWrapped(fonts, pixels, room.width, w.words);
            // Half a pixel of slack is allowed each way: in a room 200 px wide, words 200.4 px
            // wide pass and words 200.6 px wide are reported. Height counts as well, because words
            // wrapped to the width can still need too many lines.
            if (wide > room.width + 0.5f || tall > room.height + 0.5f)
                found.push_back(w.widget->gameObject().name + " \"" + w.words + "\" takes " +
                                std::to_string(wide) + "×" + std::to_string(tall) + " px in " +
                                std::to_string(room.width) + "×" + std::to_string(room.height));
        }
        return found;
    }
    void ExpectEverythingFits(const std::string& state) {
        for (auto [w, h] : kScreens) {
            SCOPED_TRACE(state + " at " + std::to_string(static_cast<int>(w)) + "×" +
                         std::to_string(static_cast<int>(h)));
            // ADD_FAILURE does not end the test, so one run reports all the overflows of a state
            // at both sizes.
            for (const std::string& overflow : Overflows(w, h))
                ADD_FAILURE() << overflow;
        }
    }
    // Zero means the widget is neither a Text nor a Button. Overflows does not ask for a
    // Dropdown's size here, since it takes that from the rectangle.
    static float FontSizeOf(const Widget& widget) {
        if (auto* t = dynamic_cast<const Text*>(&widget))
            return t->fontSize;
        if (auto* b = dynamic_cast<const Button*>(&widget))
            return b->fontSize;
        return 0;
    }

    // Presses a toggle of the settings screen through all its values, measuring each.
    void CycleThrough(const char* buttonName, int values) {
        for (Button* b : engine->FindComponents<Button>(true))
            if (b->gameObject().name == buttonName)
                for (int i = 0; i < values; ++i) {
                    // The measuring follows the press, so "value 0" names the state after the
                    // first press; the state before it is covered by the caller's "settings open"
                    // check. A scene with no button of this name measures nothing here.
                    b->Press();
                    ExpectEverythingFits(std::string(buttonName) + " value " + std::to_string(i));
                }
    }

    HudFonts fonts;
    HudText m_text;
    // Installed by address, so it has to outlive its use as the current store; TearDown installs
    // nullptr before the fixture is destroyed.
    MemorySettingsStore store;
    std::unique_ptr<Engine> engine;

  private:
    ImGuiContext* m_imgui = nullptr;
};

TEST_P(EnglishScreensTest, EveryWordOnScreenComesFromTheEnglishTable) {
    SettingsPanel* settings = engine->FindComponent<SettingsPanel>(true);
    if (settings)
        settings->Open();
    for (const ScreenWords& w : ScreenWords::Of(*engine)) {
        SCOPED_TRACE(w.widget->gameObject().name);
        // The Russian language is named in Russian on the language button, in every language, and
        // the prices are the operator's, written as their shop sells.
        std::string ours = w.words;
        // Prices are cut from the copy only, and w.words stays whole for the messages and the
        // placeholder check. If a price were "99 руб.", the words "Buy 99 руб." would be judged as
        // "Buy ".
        for (const char* item : {"coinPack1", "coinPack2", "coinPack3", "noAds", "increaseMoshAvto"})
            if (const std::string price = OperatorSettings::Current().ShopPrice(item); !price.empty())
                if (auto at = ours.find(price); at != std::string::npos)
                    ours.erase(at, price.size());
        // Words holding the language's Russian name are excused from the Cyrillic check as a
        // whole, but not from the placeholder check below.
        if (ours.find(Texts::Get("language.russian")) == std::string::npos) {
            EXPECT_FALSE(ScreenWords::HasCyrillic(ours)) << w.words;
        }
        // A "{1}" still in the words means a text was shown without its value filled in.
        EXPECT_EQ(w.words.find("{1}"), std::string::npos) << w.words;
    }
    // Checked last, so ids asked for while building the scene, opening the panel or gathering
    // words all count. GoogleTest evaluates the message only on failure, so front() is not called
    // on an empty list.
    EXPECT_TRUE(Texts::MissingIds().empty()) << "asked for but in no table: " << Texts::MissingIds().front();
}

TEST_P(EnglishScreensTest, NoEnglishTextOverflowsItsWidget) {
    ExpectEverythingFits("as built");
    // Not every scene has a Controller or a SnakeRun, hence the null checks. The long numbers are
    // written straight into the widgets, and no frame runs before they are measured, so the game
    // has no turn to overwrite them.
    if (Controller::I && Controller::I->reward)
        Controller::I->reward->text = Texts::Format("common.earned", {"999999"});
    if (SnakeRun::I) {
        SnakeRun& run = *SnakeRun::I;
        if (run.recordText)
            run.recordText->text = Texts::Get("snake.recordPrefix") + "99999";
        if (run.stayTimeText)
            run.stayTimeText->text = Texts::Get("snake.timeLeftPrefix") + "999";
    }
    ExpectEverythingFits("with long numbers");
    SettingsPanel* settings = engine->FindComponent<SettingsPanel>(true);
    ASSERT_NE(settings, nullptr) << "every scene has the settings screen";
    settings->Open();
    ExpectEverythingFits("settings open");
    // The number is how many times the button is pressed. The first entry spells out std::pair so
    // that the list's element type can be deduced; the braces after it convert to that type.
    for (auto [name, values] : {std::pair{"MuteButton", 2},
                                {"FrameTimeButton", 2},
                                {"FullScreenButton", 2},
                                {"VerticalSyncButton", 2},
                                {"StartCameraButton", 3},
                                {"QualityButton", 4}})
        CycleThrough(name, values);
    KeyBindingsPanel* keys = engine->FindComponent<KeyBindingsPanel>(true);
    ASSERT_NE(keys, nullptr);
    keys->Open();
    // Each action in turn is left waiting with no key pressed, so the prompt is measured once for
    // each of them.
    for (int a = 0; a < KeyBindings::ActionCount; ++a) {
        keys->Rebind(a);
        ExpectEverythingFits("waiting for the key of action " + std::to_string(a));
    }
    // The refusal is raised through the shared flag instead of a real key press, and Update lets
    // the panel react before its words are measured. TearDown clears the flag by replacing the
    // bindings.
    KeyBindings::Current().refused = true;
    keys->Update();
    ExpectEverythingFits("a key refused");
}

// Range leaves out its end, so scenes 0 to 7 run, each under a name ending in Scene0 to Scene7. A
// scene added after them is covered only once the end is raised.
INSTANTIATE_TEST_SUITE_P(EveryScene, EnglishScreensTest, testing::Range(0, 8),
                         [](const testing::TestParamInfo<int>& scene) {
                             return "Scene" + std::to_string(scene.param);
                         });

// The words the window draws itself, measured with the HUD font.
class WindowLinesFitTest : public testing::Test {
  protected:
    void SetUp() override {
        m_imgui = ImGui::CreateContext();
        fonts.Load();
        ImGui::GetIO().Fonts->Build();
        ASSERT_TRUE(fonts.hasCyrillic());
        KeyBindings::KeyNamer() = [](int key) {
            return std::string(SDL_GetScancodeName(static_cast<SDL_Scancode>(key)));
        };
    }
    void TearDown() override {
        Texts::SetLanguage(Language::Russian);
        KeyBindings::Current() = KeyBindings();
        KeyBindings::KeyNamer() = nullptr;
        ImGui::DestroyContext(m_imgui);
    }
    HudFonts fonts;

  private:
    ImGuiContext* m_imgui = nullptr;
};

// The hint lines at the bottom of the screen, in both languages and with long key names bound.
TEST_F(WindowLinesFitTest, TheHintLinesFitTheirPlace) {
    // SDL calls these keys "Right Ctrl", "Right Shift" and "Backspace". The assignments are
    // asserted because a refused one would leave the default key's name to be measured instead.
    KeyBindings longNames;
    ASSERT_TRUE(longNames.Assign(KeyBindings::Handbrake, SDL_SCANCODE_RCTRL));
    ASSERT_TRUE(longNames.Assign(KeyBindings::Nitro, SDL_SCANCODE_RSHIFT));
    ASSERT_TRUE(longNames.Assign(KeyBindings::Camera, SDL_SCANCODE_BACKSPACE));
    const HudExtras extras;
    HudText text;
    for (Language language : {Language::Russian, Language::English})
        for (const KeyBindings& keys : {KeyBindings(), longNames})
            for (auto [w, h] : kScreens) {
                // The hint functions are told only whether a gamepad is used, so language and keys
                // must be in the shared state before the lines are made. The loops come to 32
                // measurements.
                Texts::SetLanguage(language);
                KeyBindings::Current() = keys;
                const HudLayout layout(w, h);
                const ScreenRect room = layout.Place(extras.keyHintsRect);
                for (bool gamepad : {false, true})
                    for (const std::string& line :
                         {ControlHints::DrivingText(gamepad), ControlHints::MenuText(gamepad)}) {
                        SCOPED_TRACE(line + " at " + std::to_string(static_cast<int>(w)) + "×" +
                                     std::to_string(static_cast<int>(h)));
                        const auto [wide, tall] =
                            text.MeasureWrapped(fonts, layout.TextPixels(24), room.width, line);
                        EXPECT_LE(wide, room.width);
                        // The line is wrapped at the room's width, so one that is too long shows
                        // up as a second row and fails on height.
                        EXPECT_LE(tall, room.height + 0.5f) << "one line";
                    }
            }
    KeyBindings::Current() = KeyBindings();
}

// The window keeps the lines from frame to frame and makes them again the moment a key or the
// language changes, so no hint names a key that no longer does it.
TEST_F(WindowLinesFitTest, TheKeptHintsFollowARebindAndTheLanguage) {
    Texts::SetLanguage(Language::Russian);
    KeyBindings::Current() = KeyBindings();
    ControlHints hints;
    hints.Refresh(0);
    EXPECT_EQ(hints.Driving(false),
              "↑↓ W/S газ/тормоз   ←→ A/D руль   Пробел ручник   Left Shift нитро   C камера");
    // These change the shared bindings, not the hints object, which has to notice at its next
    // Refresh. In the expected line only A/D and C change; the arrows and W/S stay.
    ASSERT_TRUE(KeyBindings::Current().Assign(KeyBindings::Camera, SDL_SCANCODE_V));
    ASSERT_TRUE(KeyBindings::Current().Assign(KeyBindings::SteerLeft, SDL_SCANCODE_J));
    ASSERT_TRUE(KeyBindings::Current().Assign(KeyBindings::SteerRight, SDL_SCANCODE_L));
    hints.Refresh(0);
    EXPECT_EQ(hints.Driving(false),
              "↑↓ W/S газ/тормоз   ←→ J/L руль   Пробел ручник   Left Shift нитро   V камера");
    // No key changes this time, so the new line depends on Refresh noticing the language alone.
    Texts::SetLanguage(Language::English);
    hints.Refresh(0);
    EXPECT_EQ(hints.Driving(false),
              "↑↓ W/S gas/brake   ←→ J/L steer   Space handbrake   Left Shift nitro   V camera");
    EXPECT_EQ(hints.Menu(false), "↑↓←→ choose   Enter press   Esc back");
    KeyBindings::Current() = KeyBindings();
}

// The lines the window draws itself: the advert card's words in their places, and the readout and the
// store's notice, whose boxes grow with their words but must stay on the screen.
TEST_F(WindowLinesFitTest, TheAdvertCardAndTheHudLinesFitInEnglish) {
    Texts::SetLanguage(Language::English);
    HudText text;
    // With the car at the origin and the target 9999 along one axis, the distance is exactly 9999,
    // which together with a five-digit fare makes a long readout.
    HudExtras far;
    far.hasTarget = true;
    far.targetIsDestination = true;
    far.carPosition = {0, 0, 0};
    far.targetPosition = {0, 0, 9999};
    far.fare = 99999;
    for (auto [w, h] : kScreens) {
        SCOPED_TRACE(std::to_string(static_cast<int>(w)) + "×" + std::to_string(static_cast<int>(h)));
        const HudLayout layout(w, h);
        struct Words {
            std::string words;
            ScreenRect room;
            float referencePixels;
        };
        // Places and text sizes come from AdvertCardView, so a box moved there is measured where
        // it now stands. The close button appears twice because its countdown and its "close" have
        // separate sizes.
        const std::vector<Words> card = {
            {Texts::Get("ads.advert"), AdvertCardView::CornerLabel(layout), AdvertCardView::kCornerPixels},
            {Texts::Get("ads.advert"), AdvertCardView::Title(layout), AdvertCardView::kTitlePixels},
            {Texts::Get("ads.rewardedVideo"), AdvertCardView::Title(layout), AdvertCardView::kTitlePixels},
            {Texts::Formatted("ads.closeIn", {"30"}), AdvertCardView::CloseButton(layout),
             AdvertCardView::kCountdownPixels},
            {Texts::Get("ads.watched"), AdvertCardView::Caption(layout), AdvertCardView::kCaptionPixels},
            {Texts::Get("ads.watchToTheEnd"), AdvertCardView::Caption(layout),
             AdvertCardView::kCaptionPixels},
            {Texts::Get("common.close"), AdvertCardView::CloseButton(layout), AdvertCardView::kButtonPixels},
            {Texts::Get("ads.skip"), AdvertCardView::SkipButton(layout), AdvertCardView::kButtonPixels},
        };
        for (const Words& c : card) {
            SCOPED_TRACE(c.words);
            const auto [wide, tall] =
                text.MeasureWrapped(fonts, layout.TextPixels(c.referencePixels), c.room.width, c.words);
            EXPECT_LE(wide, c.room.width);
            EXPECT_LE(tall, c.room.height + 0.5f);
        }
        for (const std::string& line :
             {HudExtrasPainter::ReadoutText(far), Texts::Get("hud.notSavingInUse")}) {
            SCOPED_TRACE(line);
            // Measured without wrapping and held against the whole screen's width, as these lines
            // have no fixed room.
            EXPECT_LE(HudText::Measure(fonts, layout.TextPixels(36), line).first, w);
        }
    }
}

} // namespace
} // namespace kerbside
