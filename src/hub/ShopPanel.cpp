/*
 * Applies the shop's operations to the hub handed over by UseHub, which has to be called first:
 * until then the buttons change nothing but the adverts setting that NoAds writes.
 */
#include "hub/ShopPanel.hpp"

#include "core/SettingsStore.hpp"
#include "hub/Controller.hpp"
#include "hub/SceneAccess.hpp"
#include "hub/SettingsKeys.hpp"

#include <string>

namespace kerbside {

int ShopPanel::CoinsOfPack(int select) {
    switch (select) {
    case 1:
        return 15000;
    case 2:
        return 40000;
    case 3:
        return 150000;
    default:
        return 0;
    }
}

void ShopPanel::CoinPack(int select) {
    if (!m_hub)
        return;
    m_hub->wallet.Add(CoinsOfPack(select));
}

// The setting is written with or without a hub, while the flag switches adverts off in the hub at
// hand.
void ShopPanel::NoAds() {
    SettingsStore::Current().SetInt(SettingsKeys::kAdvertsRemoved, 1);
    if (m_hub)
        m_hub->advertsOn = false;
}

void ShopPanel::BuyPowerBoost() {
    if (m_hub)
        m_hub->powerBoosted = true;
}

void ShopPanel::CloseShop() {
    if (m_hub)
        SceneAccess::Hide(m_hub->shopPanel);
}

// The close button is shown separately because it has an active state of its own.
void ShopPanel::OpenShop() {
    if (!m_hub)
        return;
    SceneAccess::Show(m_hub->shopPanel);
    SceneAccess::Show(m_hub->closeShopButton);
}

void ShopPanel::UseHub(Controller& hub) {
    m_hub = Ref<Controller>(&hub);
}

} // namespace kerbside
