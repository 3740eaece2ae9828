#pragma once

#include "core/Component.hpp"

namespace kerbside {

// A stick of the track: driving through its trigger volume scores a point and buys time;
// hitting its solid part ends the run. Both colliders sit on the stick's own object.
class Stick : public Component {
  public:
    // What a pickup gives, by the score it reaches.
    struct Band {
        int addedTime;
        float triggerLineStep;
        float backTriggerLineStep;
    };
    static Band BandFor(int newScore);

    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

  private:
    void PickUp();
};

} // namespace kerbside
