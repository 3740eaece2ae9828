#pragma once

#include "core/Component.hpp"

namespace kerbside {

// A crash volume on the track: the car driving into it ends the run.
class CrashZone : public Component {
  public:
    void OnTriggerEnter(Collider& other) override;
};

} // namespace kerbside
