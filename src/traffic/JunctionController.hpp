#pragma once

#include <vector>

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "traffic/TrafficLightGroup.hpp"

namespace kerbside {

// The controller of one junction: it gives the green turn to one light group at a time. A group
// keeps its turn for `greenTime` of green and `yellowTime` of yellow; then the controller waits
// until the vehicles that last passed the group's lights have cleared the junction before it
// hands the turn to the next group. A stream of late vehicles cannot hold the turn for ever:
// after `maxClearWait` seconds of waiting the turn moves on anyway. With a `walkTime`, every light
// stays red that long after the last group's turn, while people cross the junction's streets.
class JunctionController : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    std::vector<Ref<TrafficLightGroup>> managers;
    float greenTime = 12;
    float yellowTime = 3;
    float maxClearWait = 10;
    float walkTime = 0;
    // The group that starts with the turn.
    int firstGroup = 0;

    void Start() override;
    void Update() override;

    int currentGroup() const { return m_current; }
    bool waitingForClearance() const { return m_phase == Phase::Clearing; }
    bool walking() const { return m_phase == Phase::Walk; }
    // Seconds of the crossing time left, 0 outside it.
    float walkSecondsLeft() const;

  private:
    enum class Phase { Turn, Clearing, Walk };

    void GiveTurnTo(int group);
    void StartWalk();
    bool TurnOver(double now) const;

    int m_current = 0;
    Phase m_phase = Phase::Turn;
    double m_phaseSince = 0;
};

} // namespace kerbside
