/*
 * Carries out the shop's operations on the shared Controller::I: coins go to its wallet, purchases
 * set its flags, and its panel is shown or hidden. With no controller nothing happens, except that
 * NoAds still writes its setting.
 */
#include "hub/Pocup.hpp"

#include "core/SettingsStore.hpp"
#include "hub/Controller.hpp"
#include "hub/SceneAccess.hpp"
#include "hub/SettingsKeys.hpp"

#include <string>

namespace kerbside {

// An unknown pack number is worth 0 coins, so CoinPack then adds 0 instead of failing.
int Pocup::CoinsOfPack(int select) {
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

void Pocup::CoinPack(int select) {
    if (!Controller::I)
        return;
    Controller::I->wallet.Add(CoinsOfPack(select));
}

void Pocup::NoAds() {
    SettingsStore::Current().SetInt(SettingsKeys::kAdvertsRemoved, 1);
    if (Controller::I)
        Controller::I->isReclamOn = false;
}

void Pocup::IncreaseMoshAvto() {
    if (Controller::I)
        Controller::I->increaceMoshAvto = true;
}

void Pocup::ClosePocupPanel() {
    if (Controller::I)
        SceneAccess::Hide(Controller::I->panelPocup);
}

void Pocup::PlusPanelPocup() {
    if (!Controller::I)
        return;
    SceneAccess::Show(Controller::I->panelPocup);
    SceneAccess::Show(Controller::I->closePocupPanel);
}

} // namespace kerbside
