/*
 * Keeps the coin balance in memory; Restore must run before the first Add, which saves its sum
 * over the stored value and would otherwise count from 0.
 */
#include "hub/Wallet.hpp"

#include "core/Mathf.hpp"
#include "core/SettingsStore.hpp"
#include "hub/SceneAccess.hpp"
#include "hub/SettingsKeys.hpp"

#include <string>

namespace kerbside {

int Wallet::Add(long long amount) {
    m_coins = Mathf::SaturatingAdd(m_coins, amount);
    SceneAccess::SetText(label, std::to_string(m_coins));
    SettingsStore::Current().SetInt(SettingsKeys::kCoins, m_coins);
    return m_coins;
}

void Wallet::Restore(int storedCoins) {
    m_coins = storedCoins;
    SceneAccess::SetText(label, std::to_string(m_coins));
}

} // namespace kerbside
