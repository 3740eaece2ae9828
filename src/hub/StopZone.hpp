#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Text.hpp"
#include "core/TimedSequence.hpp"

namespace kerbside {

// A stop zone: the car is halted for a moment when it enters, and a stop picture and a notice
// stay up while it is inside.
class StopZone : public Component {
  public:
    Ref<SceneObject> stopImages;
    Ref<Text> stopNotice;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    TimedSequence ReleaseAfterHold();
};

} // namespace kerbside
