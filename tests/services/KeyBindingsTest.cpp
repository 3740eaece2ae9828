/*
 * Checks which key assignments are accepted and that a saved set survives a round trip through
 * SQLite. The first test gives each case a fresh in-memory set. The fixture tests write through
 * one store object, let it be destroyed and read through a second one on the same file, so what
 * they compare has come from disk. A loaded set with one bad key is expected back as the complete
 * defaults, not as a partly repaired set.
 */
#include "services/KeyBindings.hpp"

#include "services/SqliteSettingsStore.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace kerbside {
namespace {

// USB keyboard usage numbers used below.
constexpr int kI = 12, kW = 26, kS = 22, kUp = 82, kEnter = 40, kTab = 43, kEscape = 41;

TEST(KeyBindingsTest, AKeyOfAnotherActionOrOfTheMenusIsRefused) {
    struct Case {
        const char* what;
        int action, key;
        bool taken;
    };
    const Case cases[] = {
        {"a free key", KeyBindings::Throttle, kI, true},
        {"its own key again", KeyBindings::Throttle, kW, true},
        {"the brake's key", KeyBindings::Throttle, kS, false},
        {"an arrow", KeyBindings::Nitro, kUp, false},
        {"Enter", KeyBindings::Nitro, kEnter, false},
        {"Tab", KeyBindings::Nitro, kTab, false},
        {"Esc", KeyBindings::Camera, kEscape, false},
        {"no key", KeyBindings::Camera, 0, false},
        {"beyond the keyboard", KeyBindings::Camera, KeyBindings::kKeyCount, false},
        {"no action", KeyBindings::ActionCount, kI, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyBindings keys;
        // The copy is taken before Assign so that slots can be compared one by one: a refusal must
        // leave them all equal to it, a success all but the assigned one.
        const KeyBindings before = keys;
        EXPECT_EQ(keys.Assign(c.action, c.key), c.taken);
        for (int a = 0; a < KeyBindings::ActionCount; ++a) {
            if (!c.taken || a != c.action) {
                EXPECT_EQ(keys.keys[a], before.keys[a]) << "a refused key changes nothing";
            }
        }
        if (c.taken) {
            EXPECT_EQ(keys.ActionOf(c.key), c.action);
        }
    }
}

class KeyBindingsStoreTest : public testing::Test {
  protected:
    std::unique_ptr<SqliteSettingsStore> Open() {
        return std::make_unique<SqliteSettingsStore>(dir / "settings.sqlite3");
    }
    TempDir dir;
};

TEST_F(KeyBindingsStoreTest, ReboundKeysComeBackAfterARestart) {
    KeyBindings keys;
    ASSERT_TRUE(keys.Assign(KeyBindings::Throttle, kI));
    // The temporary store is destroyed at the end of this statement, so the file is closed again
    // before Load opens it through a second store.
    keys.Save(*Open());
    const KeyBindings back = KeyBindings::Load(*Open());
    EXPECT_EQ(back.keys[KeyBindings::Throttle], kI);
    EXPECT_EQ(back.keys[KeyBindings::Brake], kS);
}

TEST_F(KeyBindingsStoreTest, ADamagedOrClashingSetReadsAsTheDefaults) {
    const struct {
        const char* what;
        int action, key;
    } cases[] = {
        {"out of range", KeyBindings::Nitro, 9999},
        {"negative", KeyBindings::Nitro, -3},
        {"an arrow", KeyBindings::Camera, kUp},
        {"the throttle's key twice", KeyBindings::Brake, kW},
    };
    const KeyBindings defaults;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            auto store = Open();
            // The cases share one file, so the row of the previous case has to go first. Then the
            // file holds a single action's key: in the last case the stored 26 for the brake
            // clashes with the throttle's default 26, although no throttle row exists.
            store->DeleteAll();
            store->SetInt(KeyBindings::Key(c.action), c.key);
        }
        const KeyBindings read = KeyBindings::Load(*Open());
        for (int a = 0; a < KeyBindings::ActionCount; ++a)
            EXPECT_EQ(read.keys[a], defaults.keys[a]);
    }
}

} // namespace
} // namespace kerbside
