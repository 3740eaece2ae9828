/*
 * Checks which settings store is current: a built-in one in memory, or an installed one for as
 * long as it stays installed. Both tests go through the static Current(), so the fixture
 * uninstalls before and after each.
 */
#include "core/SettingsStore.hpp"

#include "core/MemorySettingsStore.hpp"

#include <gtest/gtest.h>

namespace kerbside {
namespace {

class SettingsStoreCurrent : public testing::Test {
  protected:
    void SetUp() override { SettingsStore::Install(nullptr); }
    void TearDown() override {
        // Uninstalling comes first, so that DeleteAll empties the built-in store, whose values
        // would otherwise carry over to the next test.
        SettingsStore::Install(nullptr);
        SettingsStore::Current().DeleteAll();
    }
};

TEST_F(SettingsStoreCurrent, WithNothingInstalledItIsOneWorkingMemoryStore) {
    SettingsStore& first = SettingsStore::Current();
    first.SetInt("Coin", 25);
    EXPECT_EQ(&SettingsStore::Current(), &first);
    EXPECT_EQ(SettingsStore::Current().GetInt("Coin", 10), 25);
}

TEST_F(SettingsStoreCurrent, AnInstalledStoreIsCurrentUntilItIsTakenAway) {
    SettingsStore::Current().SetInt("Coin", 1);
    MemorySettingsStore installed;
    SettingsStore::Install(&installed);
    EXPECT_EQ(&SettingsStore::Current(), &installed);
    SettingsStore::Current().SetInt("Coin", 99);
    EXPECT_EQ(installed.GetInt("Coin"), 99);

    SettingsStore::Install(nullptr);
    EXPECT_NE(&SettingsStore::Current(), &installed);
    EXPECT_EQ(SettingsStore::Current().GetInt("Coin"), 1);
}

} // namespace
} // namespace kerbside
