#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

// Removes a car that has lain on its roof or side for long enough, once it is out of the player's
// sight. The flipped time adds up over the car's whole life.
class FlipRemover : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    bool Reset = false; // nothing reads it
    // Seconds spent flipped, never cleared.
    float mytime = 0;
    // The player's car (the object tagged "Player"), found at start.
    Ref<SceneObject> player;

    void Start() override;
    void Update() override { CheckForFlipState(); }

    void CheckForFlipState();
    // Whether a body with these up and right axes lies on its roof or side.
    static bool IsFlipped(Vector3 up, Vector3 right);
};

} // namespace kerbside
