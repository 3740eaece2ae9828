#pragma once

#include "core/Component.hpp"

namespace kerbside {

// The operations behind the shop panel's buttons: coin packs, switching adverts off, the power
// boost, and opening and closing the panel.
class Pocup : public Component {
  public:
    void CoinPack(int select);
    void NoAds();
    void IncreaseMoshAvto();
    void ClosePocupPanel();
    void PlusPanelPocup();

  private:
    static int CoinsOfPack(int select);
};

} // namespace kerbside
