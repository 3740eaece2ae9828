#pragma once

#include "core/Component.hpp"
#include "effects/CarHit.hpp"

#include <vector>

namespace kerbside {

// Sits on the player's car and notes every knock the car takes, so the window can show it (dust,
// sparks, a shaken view). It only listens: nothing in the game reads it, and it changes nothing.
class CarHitProbe : public Component {
  public:
    void OnCollisionEnter(const Collision& collision) override;
    // Moves the hits heard since the last call into `hits` (cleared first), oldest first.
    void TakeHits(std::vector<CarHit>& hits);

  private:
    std::vector<CarHit> m_hits;
};

} // namespace kerbside
