/*
 * Checks that one store front sends each key to one of two stores behind it, chosen by the key's
 * name, and that clearing it empties only the progress store. Both tests put memory stores behind
 * it and look into them directly, so a key that lands in the wrong one is seen.
 */
#include "services/SplitSettingsStore.hpp"

#include "core/MemorySettingsStore.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kerbside {
namespace {

// The game's own keys are the player's preferences; the saved game's keys are progress.
TEST(SplitSettingsStore, EachKeyGoesToTheStoreItBelongsTo) {
    // Declared before the front so that they outlive it: it works on these two objects, not on
    // copies, as the direct lookups below show.
    MemorySettingsStore progress, preferences;
    SplitSettingsStore game(progress, preferences);
    const struct {
        const char* key;
        bool preference;
    } cases[] = {
        {"Coin", false},
        {"proidDistance", false},
        {"canShowIntervalRec", false},
        {"kerbside.settings.language", true},
        {"kerbside.settings.key.throttle", true},
        {"kerbside.settings.pad.nitro", true},
        {"kerbside.controlType", true},
        {"kerbsideCoin", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The prefix includes its dot: kerbside.controlType is a preference, while kerbsideCoin
        // goes to progress.
        EXPECT_EQ(SplitSettingsStore::IsPreference(c.key), c.preference);
        game.SetInt(c.key, 7);
        EXPECT_EQ(preferences.HasKey(c.key), c.preference);
        EXPECT_EQ(progress.HasKey(c.key), !c.preference);
        EXPECT_TRUE(game.HasKey(c.key));
        EXPECT_EQ(game.GetInt(c.key), 7);
        game.SetFloat(c.key, 2.5f);
        EXPECT_EQ(game.GetFloat(c.key), 2.5f);
        game.DeleteKey(c.key);
        EXPECT_FALSE(game.HasKey(c.key));
        // Asks both stores directly, so a delete that reached the wrong one cannot hide behind the
        // front.
        EXPECT_FALSE(progress.HasKey(c.key) || preferences.HasKey(c.key));
    }
}

// Starting the game over (deleting the saved game) leaves the player's language and controls.
TEST(SplitSettingsStore, DeletingEverythingDeletesTheProgressOnly) {
    MemorySettingsStore progress, preferences;
    SplitSettingsStore game(progress, preferences);
    game.SetInt("Coin", 500);
    game.SetInt("kerbside.settings.language", 1);
    game.DeleteAll();
    EXPECT_FALSE(game.HasKey("Coin"));
    EXPECT_EQ(game.GetInt("kerbside.settings.language"), 1);
}

} // namespace
} // namespace kerbside
