#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

class Controller;

// The operations behind the shop panel's buttons: coin packs, switching adverts off, the power
// boost, and opening and closing the panel, on the hub it is given (without one they do nothing).
class ShopPanel : public Component {
  public:
    void UseHub(Controller& hub);
    void CoinPack(int select);
    void NoAds();
    void BuyPowerBoost();
    void CloseShop();
    void OpenShop();

  private:
    static int CoinsOfPack(int select);

    Ref<Controller> m_hub;
};

} // namespace kerbside
