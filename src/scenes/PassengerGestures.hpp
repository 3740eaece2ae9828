#pragma once

#include "scenes/FigurePose.hpp"

namespace kerbside {

// What the waiting passenger does: stands at the kerb turned to the taxi, waving it down, and once
// picked up walks over to the car and gets in.
class PassengerGestures {
  public:
    static constexpr float kWalkSpeed = 2.2f;     // metres a second: a brisk walk to the door
    static constexpr float kBoardingReach = 1.3f; // from the car's centre, where the door is
    static constexpr float kWavesPerSecond = 1.6f;

    explicit PassengerGestures(Vector3 standingAt) : m_feet(standingAt) {}

    void Advance(float seconds, Vector3 car, bool boarding);
    FigurePose Pose() const;
    bool aboard() const { return m_aboard; }
    Vector3 feet() const { return m_feet; }

  private:
    Vector3 m_feet;
    float m_heading = 0;
    float m_time = 0;
    float m_strideTime = 0;
    bool m_walking = false;
    bool m_aboard = false;
};

} // namespace kerbside
