#pragma once

#include <vector>

#include "core/Vector3.hpp"

namespace kerbside {

// The four driving keys a keyboard player holds at a moment.
struct KeyPresses {
    bool throttle = false;
    bool brake = false; // at a standstill it backs the car up
    bool left = false;
    bool right = false;
};

// A keyboard player: it looks at what the HUD shows (the car, the route line the minimap draws,
// the turn cue and the distance left), makes up its mind every kDecideEverySeconds and its hands
// follow kReactionSeconds later, pressing only on/off keys. It steers towards a point a little
// ahead on the route line, keeps to a town speed and slows before the turn the cue announces.
class KeyboardDriver {
  public:
    static constexpr double kDecideEverySeconds = 0.1;
    static constexpr double kReactionSeconds = 0.2;

    float cruiseKmh = 50;
    float cornerKmh = 28; // into a junction the turn cue announces
    float arriveKmh = 14; // at the kerb by the target

    // What the player sees this moment.
    struct View {
        Vector3 position;
        Vector3 forward;
        float speedKmh = 0;         // along the car's heading, negative backing up
        std::vector<Vector3> route; // the minimap's line, empty without one
        Vector3 target;
        bool hasTarget = false;
        // Backing out of a spot the car is stuck in, steering this way (-1 left, +1 right).
        bool backingOut = false;
        float backOutSteer = 0;
        // How fast the nose swings round, degrees a second to the right (the driver sees it from
        // one look to the next; filled in by Update).
        float turnDegreesPerSecond = 0;
    };

    // The keys held now; decides when a decision is due.
    KeyPresses Update(double now, const View& view);
    // Lets go of every key and forgets the decisions on their way to the hands.
    void Reset();

    // One decision from one view, with the steering the player held last (-1, 0, +1).
    KeyPresses Decide(const View& view, int heldSteer) const;

  private:
    struct Pending {
        double at;
        KeyPresses keys;
    };
    // Oldest first; a couple at a time (the reaction time over the time between decisions), so
    // a list kept between frames serves as the queue without allocating.
    std::vector<Pending> m_pending;
    // The view a decision is made from, kept so that its route's room serves the next one too.
    View m_seen;
    KeyPresses m_held;
    double m_nextDecision = -1;
    int m_decidedSteer = 0;
    double m_lastLookAt = -1;
    float m_lastHeading = 0;
};

} // namespace kerbside
