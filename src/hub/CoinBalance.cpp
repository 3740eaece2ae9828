/*
 * Changes the balance, then writes the label and the stored setting from the same saturated sum,
 * so the three agree even when the amount would overflow.
 */
#include "hub/CoinBalance.hpp"

#include "core/Mathf.hpp"
#include "core/SettingsStore.hpp"
#include "hub/Controller.hpp"
#include "hub/SceneAccess.hpp"
#include "hub/SettingsKeys.hpp"

#include <string>

namespace kerbside {

int CoinBalance::Add(Controller& hub, long long amount) {
    hub.coin = Mathf::SaturatingAdd(hub.coin, amount);
    SceneAccess::SetText(hub.coinTxt, std::to_string(hub.coin));
    SettingsStore::Current().SetInt(SettingsKeys::kCoins, hub.coin);
    return hub.coin;
}

} // namespace kerbside
