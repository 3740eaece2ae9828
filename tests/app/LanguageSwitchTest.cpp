/*
 * Loads real game scenes and checks that their words follow the chosen language, both when the
 * player switches it on the settings screen and when a scene starts with a saved one. The fixture
 * brings up a scene in Russian on an in-memory store, and the test presses the language button and
 * compares the words on screen before and after. Language, settings, key bindings, input and the
 * installed store are shared by the whole process, so each test has to put back what it changed.
 */
#include "ScreenWords.hpp"
#include "core/Button.hpp"
#include "core/Input.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/SettingsStore.hpp"
#include "core/lang/Texts.hpp"
#include "hub/SettingsPanel.hpp"
#include "physics/Physics.hpp"
#include "scenes/GameScenes.hpp"
#include "services/GameSettings.hpp"
#include "services/KeyBindings.hpp"
#include "services/OperatorSettings.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace kerbside {
namespace {

// A scene up in Russian, its language then changed on its own settings screen.
class LanguageSwitchTest : public testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error)) << error;
        // The store is installed before the scene is loaded, so that what the scene reads and
        // saves goes to this test's memory.
        SettingsStore::Install(&store);
        Texts::SetLanguage(Language::Russian);
        Input::Reset();
        GameScenes::RegisterAll();
        engine = std::make_unique<Engine>();
        Physics::Install(*engine);
        engine->LoadSceneNow(GetParam());
        engine->Frame(1.0 / 60);
        settings = engine->FindComponent<SettingsPanel>(true);
        ASSERT_NE(settings, nullptr);
        settings->Open();
    }
    void TearDown() override {
        // The engine goes first, while the store is still installed, so nothing in the scene
        // outlives it. GoogleTest calls TearDown even after a fatal failure in SetUp, when the
        // engine may still be null; reset allows that.
        engine.reset();
        SettingsStore::Install(nullptr);
        Input::Reset();
        Texts::SetLanguage(Language::Russian);
        GameSettings::Current() = GameSettings();
        KeyBindings::Current() = KeyBindings();
    }
    // What each widget says, by the widget.
    std::multimap<const Widget*, std::string> Words() const {
        // A multimap, since a widget may say several things. Equal keys keep the order they were
        // added in, which lets two snapshots be compared entry by entry.
        std::multimap<const Widget*, std::string> words;
        for (const ScreenWords& w : ScreenWords::Of(*engine))
            words.emplace(w.widget, w.words);
        return words;
    }
    Button& Named(const std::string& name) {
        for (Button* b : engine->FindComponents<Button>(true))
            if (b->gameObject().name == name)
                return *b;
        ADD_FAILURE() << "no " << name;
        // A reference has to be returned even after the failure is noted, so the scene must have
        // at least one button.
        return *engine->FindComponents<Button>(true).front();
    }

    // Declared before the engine and so destroyed after it.
    MemorySettingsStore store;
    std::unique_ptr<Engine> engine;
    // Belongs to the engine and is not valid once that is reset.
    SettingsPanel* settings = nullptr;
};

TEST_P(LanguageSwitchTest, TheLanguageButtonRelabelsTheWholeSceneAtOnceAndBack) {
    const auto russian = Words();
    // No frame is run between the press and the checks, so the relabelling has to happen within
    // Press itself.
    ASSERT_TRUE(Named("LanguageButton").Press());
    EXPECT_EQ(Texts::language(), Language::English);
    EXPECT_EQ(store.GetInt(GameSettings::Key("language"), -1), static_cast<int>(Language::English))
        << "saved";
    EXPECT_EQ(Named("CloseSettingsButton").label, "Back");
    EXPECT_EQ(Named("LanguageButton").label, "Language: English");
    EXPECT_EQ(Named("MuteButton").label, "Mute: off");
    const auto english = Words();
    // The loop below walks both snapshots in step but tests only one for its end, so the sizes
    // must match first.
    ASSERT_EQ(english.size(), russian.size());
    int relabelled = 0;
    for (auto r = russian.begin(), e = english.begin(); r != russian.end(); ++r, ++e) {
        SCOPED_TRACE(r->first->gameObject().name + ": " + r->second);
        relabelled += r->second != e->second;
        // Only the operator's prices and the Russian language's own name are left in Cyrillic.
        if (ScreenWords::HasCyrillic(e->second)) {
            EXPECT_TRUE(e->second.find("руб.") != std::string::npos ||
                        e->second.find("Русский") != std::string::npos)
                << e->second;
        }
    }
    EXPECT_GT(relabelled, 15);

    ASSERT_TRUE(Named("LanguageButton").Press());
    EXPECT_EQ(Texts::language(), Language::Russian);
    EXPECT_EQ(Words(), russian) << "every word back as it was";
}

// The main menu, the city (pause and shop), and a snake track.
INSTANTIATE_TEST_SUITE_P(Scenes, LanguageSwitchTest, testing::Values(0, 1, 3),
                         [](const testing::TestParamInfo<int>& scene) {
                             // Gives Scene0, Scene1 and Scene3; GoogleTest allows no spaces or
                             // punctuation in these names.
                             return "Scene" + std::to_string(scene.param);
                         });

// The language saved by the player is the one the next start shows, whatever was up before.
TEST(LanguageOnStartTest, ASceneStartsInTheSavedLanguage) {
    MemorySettingsStore store;
    SettingsStore::Install(&store);
    GameSettings::SaveLanguage(store, Language::English);
    // The running language is set against the saved one, so \"Play\" can appear only if loading
    // the scene takes the language from the store.
    Texts::SetLanguage(Language::Russian);
    GameScenes::RegisterAll();
    {
        // The inner block destroys the engine before the store is uninstalled.
        Engine engine;
        Physics::Install(engine);
        engine.LoadSceneNow(0);
        engine.Frame(1.0 / 60);
        // Without this flag the test would pass silently if the scene had no such button.
        bool found = false;
        for (Button* b : engine.FindComponents<Button>(true))
            if (b->gameObject().name == "PlayButton") {
                found = true;
                EXPECT_EQ(b->label, "Play");
            }
        EXPECT_TRUE(found);
    }
    SettingsStore::Install(nullptr);
    Texts::SetLanguage(Language::Russian);
    GameSettings::Current() = GameSettings();
}

} // namespace
} // namespace kerbside
