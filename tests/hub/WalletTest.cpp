#include "hub/Wallet.hpp"
#include "core/Text.hpp"
#include "support/HubFixture.hpp"

#include <climits>
#include <string>

namespace kerbside {
namespace {

struct BalanceCase {
    int before;
    long long amount;
    int after;
};

class WalletTest : public HubFixture, public testing::WithParamInterface<BalanceCase> {};

// Every purse goes through the same rule: the balance stops at the int range, and the label and
// the stored coins always show what the balance became, whatever they held before.
TEST_P(WalletTest, AddsWithoutWrappingAndShowsAndStoresTheBalance) {
    const BalanceCase c = GetParam();
    hub().wallet.Restore(c.before);
    hub().wallet.label->text = "stale";
    store.SetInt("Coin", 12345);
    EXPECT_EQ(hub().wallet.Add(c.amount), c.after);
    EXPECT_EQ(hub().wallet.coins(), c.after);
    EXPECT_EQ(hub().wallet.label->text, std::to_string(c.after));
    EXPECT_EQ(store.GetInt("Coin", 0), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalletTest,
                         testing::Values(BalanceCase{10, 155, 165}, BalanceCase{400, -300, 100},
                                         BalanceCase{300, -300, 0}, BalanceCase{INT_MAX - 5, 100, INT_MAX},
                                         BalanceCase{INT_MIN + 5, -100, INT_MIN},
                                         BalanceCase{0, 2LL * INT_MAX, INT_MAX}));

using WalletRestoreTest = HubFixture;

// A scene starting takes the stored balance as it is: shown at once, the store left alone.
TEST_F(WalletRestoreTest, TakesTheStoredBalanceAndShowsItWithoutWriting) {
    store.SetInt("Coin", 777);
    hub().wallet.label->text = "stale";
    hub().wallet.Restore(42);
    EXPECT_EQ(hub().wallet.coins(), 42);
    EXPECT_EQ(hub().wallet.label->text, "42");
    EXPECT_EQ(store.GetInt("Coin", 0), 777);
}

} // namespace
} // namespace kerbside
