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
    if (!Controller::I)
        return;
    Controller::I->wallet.Add(CoinsOfPack(select));
}

void ShopPanel::NoAds() {
    SettingsStore::Current().SetInt(SettingsKeys::kAdvertsRemoved, 1);
    if (Controller::I)
        Controller::I->advertsOn = false;
}

void ShopPanel::BuyPowerBoost() {
    if (Controller::I)
        Controller::I->powerBoosted = true;
}

void ShopPanel::CloseShop() {
    if (Controller::I)
        SceneAccess::Hide(Controller::I->shopPanel);
}

void ShopPanel::OpenShop() {
    if (!Controller::I)
        return;
    SceneAccess::Show(Controller::I->shopPanel);
    SceneAccess::Show(Controller::I->closeShopButton);
}

} // namespace kerbside
