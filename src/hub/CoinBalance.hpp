#pragma once

namespace kerbside {

class Controller;

// The one way the player's coins change: added (or taken) without wrapping past the int range,
// shown on the balance label and written to the settings store, so no purse forgets a step.
class CoinBalance {
  public:
    // Adds `amount` (negative to pay) to the hub's balance and returns the new balance.
    static int Add(Controller& hub, long long amount);
};

} // namespace kerbside
