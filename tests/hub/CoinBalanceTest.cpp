#include "hub/CoinBalance.hpp"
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

class CoinBalanceTest : public HubFixture, public testing::WithParamInterface<BalanceCase> {};

// Every purse goes through the same rule: the balance stops at the int range, and the label and
// the stored coins always show what the balance became, whatever they held before.
TEST_P(CoinBalanceTest, AddsWithoutWrappingAndShowsAndStoresTheBalance) {
    const BalanceCase c = GetParam();
    hub().coin = c.before;
    hub().coinTxt->text = "stale";
    store.SetInt("Coin", 12345);
    EXPECT_EQ(CoinBalance::Add(hub(), c.amount), c.after);
    EXPECT_EQ(hub().coin, c.after);
    EXPECT_EQ(hub().coinTxt->text, std::to_string(c.after));
    EXPECT_EQ(store.GetInt("Coin", 0), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, CoinBalanceTest,
                         testing::Values(BalanceCase{10, 155, 165}, BalanceCase{400, -300, 100},
                                         BalanceCase{300, -300, 0}, BalanceCase{INT_MAX - 5, 100, INT_MAX},
                                         BalanceCase{INT_MIN + 5, -100, INT_MIN},
                                         BalanceCase{0, 2LL * INT_MAX, INT_MAX}));

} // namespace
} // namespace kerbside
