#pragma once

#include <algorithm>

namespace kerbside {

// What the player asks of the car this frame, from the keys, a pad, the mouse-free touch feed or
// the autopilot together; the car's controls add their on-screen widgets to it and turn it into
// the wheels' torque, brake and lock (CarControls::Read, then PlayerCar).
struct DriveInput {
    float throttle = 0; // 0..1
    float brake = 0;    // 0..1; held at a standstill it backs the car up
    float steer = 0;    // -1 (left) .. 1 (right), every steering source together
    // The on/off part of `steer` (keys, d-pad), which the car eases in rather than taking at once.
    float steerKeys = 0;
    bool handbrake = false;

    // Throttle and brake as one pedal, forward positive: how keys, triggers and sticks add up,
    // and how a recording keeps them. A zero keeps its sign through the round trip.
    float pedal() const { return throttle - brake; }
    void SetPedal(float forward) {
        throttle = std::max(forward, 0.f);
        brake = std::max(-forward, 0.f);
    }

    bool operator==(const DriveInput&) const = default;
};

// Where the player looks, from mouse motion, the right stick or a drag on the screen: the
// cameras turn by it.
struct LookInput {
    float x = 0; // + right
    float y = 0; // + up
    bool operator==(const LookInput&) const = default;
};

} // namespace kerbside
