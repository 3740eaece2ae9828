#pragma once

#include "core/Ref.hpp"

namespace kerbside {

class Text;

// The player's coins: the one way they change is Add, which never wraps past the int range, shows
// the balance on the HUD's label and writes it to the settings store, so no purse forgets a step.
class Wallet {
  public:
    // The HUD's balance label; the wallet keeps it showing the balance.
    Ref<Text> label;

    int coins() const { return m_coins; }
    // Adds `amount` (negative to pay) and returns the new balance.
    int Add(long long amount);
    // Takes the balance the store holds (a scene starting) and shows it, writing nothing.
    void Restore(int storedCoins);

  private:
    int m_coins = 0;
};

} // namespace kerbside
