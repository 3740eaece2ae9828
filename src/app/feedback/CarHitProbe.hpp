#pragma once

#include "core/Component.hpp"
#include "core/Vector3.hpp"

#include <vector>

namespace kerbside {

// Sits on the player's car and notes every knock the car takes, so the window can show it (dust,
// sparks, a shaken view). It only listens: nothing in the game reads it, and it changes nothing.
class CarHitProbe : public Component {
  public:
    struct Hit {
        Vector3 point;
        Vector3 normal;        // out of the obstacle, toward the car
        float closingSpeed = 0; // how fast the car and the obstacle came together, m/s
        float slidingSpeed = 0; // how fast they slid along each other, m/s
        bool againstVehicle = false;
    };

    void OnCollisionEnter(const Collision& collision) override;
    // Moves the hits heard since the last call into `hits` (cleared first), oldest first.
    void TakeHits(std::vector<Hit>& hits);

  private:
    std::vector<Hit> m_hits;
};

} // namespace kerbside
