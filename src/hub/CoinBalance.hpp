#pragma once

namespace kerbside {

class Controller;

// The one way the player's coins change: added (or taken) without wrapping past the int range,
// shown on the balance label and written to the settings store, so no purse forgets a step.
class CoinBalance {
  public:
    // Coins a trip earns per metre of its length; the delivery's fare and the video's bonus both
    // start from it.
    static constexpr float kCoinsPerMetre = 0.4f;

    // Adds `amount` (negative to pay) to the hub's balance and returns the new balance.
    static int Add(Controller& hub, long long amount);
};

} // namespace kerbside
