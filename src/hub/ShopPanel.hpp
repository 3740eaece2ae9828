#pragma once

#include "core/Component.hpp"

namespace kerbside {

// The operations behind the shop panel's buttons: coin packs, switching adverts off, the power
// boost, and opening and closing the panel.
class ShopPanel : public Component {
  public:
    void CoinPack(int select);
    void NoAds();
    void BuyPowerBoost();
    void CloseShop();
    void OpenShop();

  private:
    static int CoinsOfPack(int select);
};

} // namespace kerbside
