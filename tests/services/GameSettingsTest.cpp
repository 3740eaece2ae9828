/*
 * Checks that game settings survive a restart, that missing or out-of-range values read as
 * defaults, and that a file with such values is copied aside before a save replaces them. The
 * tests write through a SqliteSettingsStore on one file in a temporary folder, close it, and load
 * from a new store on the same file, so what they compare has been through the disk. Key bindings
 * share that store and take part in the test on logging and the kept copy.
 */
#include "services/GameSettings.hpp"

#include "core/Log.hpp"
#include "services/KeyBindings.hpp"
#include "services/SqliteSettingsStore.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace kerbside {
namespace {

class GameSettingsTest : public testing::Test {
  protected:
    // Each call makes a new store on the same file, which stands for a new start of the game. The
    // caller owns it, and destroying it ends that run.
    std::unique_ptr<SqliteSettingsStore> Open() {
        return std::make_unique<SqliteSettingsStore>(dir / "settings.sqlite3");
    }
    TempDir dir;
};

TEST_F(GameSettingsTest, ChangedSettingsComeBackAfterARestart) {
    GameSettings changed;
    changed.masterVolume = 0.3f;
    changed.engineVolume = 0.f;
    changed.effectsVolume = 0.7f;
    changed.musicVolume = 0.2f;
    changed.ambienceVolume = 0.9f;
    changed.padRumble = false;
    changed.mute = true;
    changed.frameTimeOverlay = false;
    changed.fullScreen = true;
    changed.verticalSync = false;
    changed.steeringSensitivity = 1.5f;
    changed.startCamera = 2;
    changed.language = Language::English;
    changed.quality = GameSettings::QualityAuto;
    changed.renderScale = 0.7f;
    // The unnamed store is destroyed at the end of this statement, before the next line opens the
    // file again, so the values cannot come from the first store's memory.
    changed.Save(*Open());
    const GameSettings back = GameSettings::Load(*Open());
    EXPECT_FLOAT_EQ(back.masterVolume, 0.3f);
    EXPECT_FLOAT_EQ(back.engineVolume, 0.f);
    EXPECT_FLOAT_EQ(back.effectsVolume, 0.7f);
    EXPECT_FLOAT_EQ(back.musicVolume, 0.2f);
    EXPECT_FLOAT_EQ(back.ambienceVolume, 0.9f);
    EXPECT_FALSE(back.padRumble);
    EXPECT_TRUE(back.mute);
    EXPECT_FALSE(back.frameTimeOverlay);
    EXPECT_TRUE(back.fullScreen);
    EXPECT_FALSE(back.verticalSync);
    EXPECT_FLOAT_EQ(back.steeringSensitivity, 1.5f);
    EXPECT_EQ(back.startCamera, 2);
    EXPECT_EQ(back.language, Language::English);
    EXPECT_EQ(back.quality, GameSettings::QualityAuto);
    EXPECT_FLOAT_EQ(back.renderScale, 0.7f);
}

TEST_F(GameSettingsTest, AnEmptyStoreGivesTheDefaults) {
    const GameSettings read = GameSettings::Load(*Open());
    // A newly made object is the reference for the defaults, so the test need not change when a
    // default does. The values are not calculated, so exact comparison is right even for floats.
    const GameSettings d;
    EXPECT_EQ(read.masterVolume, d.masterVolume);
    EXPECT_EQ(read.mute, d.mute);
    EXPECT_EQ(read.verticalSync, d.verticalSync);
    EXPECT_EQ(read.startCamera, d.startCamera);
}

TEST_F(GameSettingsTest, ValuesOutOfRangeReadAsTheirDefaults) {
    // The value is held as a float for both types, and isInt chooses the setter, so the number is
    // stored in the type that the setting uses.
    struct Case {
        const char* key;
        float value;
        bool isInt;
    };
    // NaN compares false with everything, so a range check that asks whether a value is below the
    // minimum or above the maximum would let it through. It gets rows of its own for that reason.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"masterVolume", 1.5f, false},
        {"masterVolume", -0.1f, false},
        {"engineVolume", nan, false},
        {"effectsVolume", 7, false},
        {"musicVolume", 1.2f, false},
        {"ambienceVolume", nan, false},
        {"padRumble", 3, true},
        {"steeringSensitivity", 0.1f, false},
        {"steeringSensitivity", 40, false},
        {"mute", 2, true},
        {"fullScreen", -1, true},
        {"verticalSync", 5, true},
        {"startCamera", 3, true},
        {"startCamera", -1, true},
        {"language", 2, true},
        {"language", -1, true},
        {"quality", 4, true},
        {"quality", -1, true},
        {"renderScale", 0.2f, false},
        {"renderScale", 1.5f, false},
        {"renderScale", nan, false},
    };
    const GameSettings d;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.value));
        {
            // The block closes this store before the file is loaded below. Clearing it first
            // removes the previous row's key, so one bad value at a time is in the file.
            auto store = Open();
            store->DeleteAll();
            if (c.isInt)
                store->SetInt(GameSettings::Key(c.key), static_cast<int>(c.value));
            else
                store->SetFloat(GameSettings::Key(c.key), c.value);
        }
        const GameSettings read = GameSettings::Load(*Open());
        // All the fields are compared, not just the one the row sets, so a bad value that
        // disturbed its neighbours would show as well.
        EXPECT_EQ(read.masterVolume, d.masterVolume);
        EXPECT_EQ(read.engineVolume, d.engineVolume);
        EXPECT_EQ(read.effectsVolume, d.effectsVolume);
        EXPECT_EQ(read.musicVolume, d.musicVolume);
        EXPECT_EQ(read.ambienceVolume, d.ambienceVolume);
        EXPECT_EQ(read.padRumble, d.padRumble);
        EXPECT_EQ(read.steeringSensitivity, d.steeringSensitivity);
        EXPECT_EQ(read.mute, d.mute);
        EXPECT_EQ(read.fullScreen, d.fullScreen);
        EXPECT_EQ(read.verticalSync, d.verticalSync);
        EXPECT_EQ(read.startCamera, d.startCamera);
        EXPECT_EQ(read.language, d.language);
        EXPECT_EQ(read.quality, d.quality);
        EXPECT_EQ(read.renderScale, d.renderScale);
    }
}

// A hand-edited or foreign file's numbers out of range read as their defaults, each said once in the
// log; before the first save replaces them, the file as it was is kept beside it.
TEST_F(GameSettingsTest, AnOutOfRangeValueIsSaidOnceAndTheFileKeptBeforeItIsReplaced) {
    {
        // These writes are finished and the store closed before the log sink is set, so the lines
        // collected later come from opening and loading alone.
        auto store = Open();
        store->SetInt(GameSettings::Key("quality"), -5);
        store->SetFloat(GameSettings::Key("renderScale"), 1e30f);
        store->SetFloat(GameSettings::Key("masterVolume"), -1);
        store->SetInt(KeyBindings::Key(KeyBindings::Throttle), 99999);
    }
    std::vector<std::string> lines;
    // The sink holds a reference to lines, so it is taken off again below while lines still
    // exists.
    Log::SetSink([&lines](const std::string& line) { lines.push_back(line); });
    auto store = Open();
    const GameSettings read = GameSettings::Load(*store);
    // Loaded from the same store as the settings, so the count below covers both kinds of value.
    const KeyBindings keys = KeyBindings::Load(*store);
    const GameSettings d;
    EXPECT_EQ(read.quality, d.quality);
    EXPECT_EQ(read.renderScale, d.renderScale);
    EXPECT_EQ(read.masterVolume, d.masterVolume);
    for (int a = 0; a < KeyBindings::ActionCount; ++a)
        EXPECT_EQ(keys.keys[a], KeyBindings().keys[a]);
    const std::string keyNames[] = {GameSettings::Key("quality"), GameSettings::Key("renderScale"),
                                    GameSettings::Key("masterVolume"),
                                    KeyBindings::Key(KeyBindings::Throttle)};
    // Three settings and one key binding are out of range, which makes four lines. With the search
    // below finding a line for each name, none is missing or said twice.
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& key : keyNames) {
        SCOPED_TRACE(key);
        const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            // The quotes are part of the search, so a name is not found inside a longer one.
            return l.find("\"" + key + "\"") != std::string::npos;
        });
        ASSERT_NE(line, lines.end());
        EXPECT_NE(line->find("reads as its default"), std::string::npos) << *line;
        EXPECT_NE(line->find("copied aside"), std::string::npos) << *line;
    }
    // A second load from the same store meets the same bad values and must add no line.
    GameSettings::Load(*store);
    KeyBindings::Load(*store);
    EXPECT_EQ(lines.size(), 4u) << "once each";

    // The first slider moved saves every setting.
    GameSettings changed = read;
    changed.effectsVolume = 0.5f;
    // One field was changed, but the save writes them all, so the default quality now takes the
    // place of the stored -5. This is the moment by which the old file must have been copied.
    changed.Save(*store);
    // Makes sure the writes have gone through before the files are compared.
    ASSERT_TRUE(store->Flush());
    Log::SetSink(nullptr);
    // The copy sits beside the original with a numbered suffix. It must hold the values from
    // before the save, including the key binding, which the settings do not write themselves.
    SqliteSettingsStore kept(dir / "settings.sqlite3.kept-1");
    EXPECT_EQ(kept.GetInt(GameSettings::Key("quality")), -5);
    EXPECT_EQ(kept.GetFloat(GameSettings::Key("renderScale")), 1e30f);
    EXPECT_EQ(kept.GetInt(KeyBindings::Key(KeyBindings::Throttle)), 99999);
    // The live file has moved on to the default while the copy still has -5.
    EXPECT_EQ(store->GetInt(GameSettings::Key("quality")), d.quality);
}

// The language is the one setting a first start fills in itself (from the system's locale), so
// whether it was ever chosen can be told apart from the default.
TEST_F(GameSettingsTest, TheLanguageCountsAsChosenOnceSaved) {
    auto store = Open();
    EXPECT_FALSE(GameSettings::HasLanguage(*store));
    GameSettings::SaveLanguage(*store, Language::English);
    EXPECT_TRUE(GameSettings::HasLanguage(*store));
    // The full key is spelled out instead of built with GameSettings::Key, so a change of name
    // that would lose players' stored choice fails here.
    EXPECT_TRUE(store->HasKey("kerbside.settings.language"));
    // Closes the store so that the load below opens the file anew.
    store.reset();
    EXPECT_EQ(GameSettings::Load(*Open()).language, Language::English);
}

TEST_F(GameSettingsTest, KeysAreTheGamesOwn) {
    auto store = Open();
    GameSettings().Save(*store);
    // Spelled out for the same reason: a test that used Key on both sides would accept any prefix.
    // The bare name must be absent, so the prefix is really part of what is stored.
    EXPECT_TRUE(store->HasKey("kerbside.settings.masterVolume"));
    EXPECT_FALSE(store->HasKey("masterVolume"));
}

} // namespace
} // namespace kerbside
