#pragma once

#include "core/Component.hpp"

namespace kerbside {

// What a junction controller needs of one group of traffic lights: being given or losing the
// green turn, and whether the vehicles that last passed its lights have cleared the junction.
// The game's light groups implement it.
class TrafficLightGroup : public Component {
  public:
    // `play` true gives the group its green turn with `greenSeconds` of green for each light.
    virtual void GiveTurn(bool play, float greenSeconds) = 0;
    // True while none of the group's lights still holds a vehicle that has just passed it.
    virtual bool JunctionCleared() const = 0;
};

} // namespace kerbside
