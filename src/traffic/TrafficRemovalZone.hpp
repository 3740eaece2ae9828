#pragma once

#include "core/Component.hpp"

namespace kerbside {

class Collider;

// A removal volume at the end of a road: a traffic vehicle's collider tagged "AIVehicle" that
// drives in loses its object for good.
class TrafficRemovalZone : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
};

} // namespace kerbside
