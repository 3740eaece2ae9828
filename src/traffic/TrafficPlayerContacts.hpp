#pragma once

#include "core/Component.hpp"

namespace kerbside {

struct Collision;

// Counts, for the run's traffic statistics, the times a traffic vehicle runs into the player's
// car: one bump per vehicle however many of its colliders touch, until they have been apart a
// moment.
class TrafficPlayerContacts : public Component {
  public:
    static constexpr double kSameBumpSeconds = 1.0;

    void OnCollisionEnter(const Collision& collision) override;

  private:
    double m_lastBump = -1e9;
};

} // namespace kerbside
