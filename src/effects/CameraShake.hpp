#pragma once

#include "render/ViewPoint.hpp"

namespace kerbside {

// A short jolt of the view on a hard crash. It moves only the picture: it is laid over the pose the
// camera rig chose, after it, and never touches the camera, the car or anything else in the game.
class CameraShake {
  public:
    // The jolt is gone this long after the last kick.
    static constexpr float kDuration = 0.3f;
    // At full strength: how far the eye is thrown (m) and how far the view rolls (degrees).
    static constexpr float kMaxOffset = 0.22f;
    static constexpr float kMaxRollDegrees = 1.6f;

    // A crash of the given strength (0..1); a harder one than what is left takes over.
    void Kick(float strength);
    void Advance(float seconds);
    // How strong the jolt is now, 0 once it has died away.
    float amplitude() const;
    // The pose shaken by the jolt of this moment.
    ViewPose Apply(const ViewPose& view) const;

  private:
    float m_strength = 0;
    float m_age = kDuration;
};

} // namespace kerbside
