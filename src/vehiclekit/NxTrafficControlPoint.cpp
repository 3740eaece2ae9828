/*
 * Passes the green turn round a ring of light groups. Start gives the first turn; Update holds it
 * for greenTime plus yellowTime, then waits in the Clearing phase until TurnOver lets the next
 * group go.
 */
#include "vehiclekit/NxTrafficControlPoint.hpp"

#include "core/Time.hpp"

namespace kerbside {

void NxTrafficControlPoint::Start() {
    if (managers.empty())
        return;
    // A firstGroup outside the list falls back to group 0.
    GiveTurnTo(firstGroup >= 0 && firstGroup < static_cast<int>(managers.size()) ? firstGroup : 0);
}

void NxTrafficControlPoint::Update() {
    if (managers.empty())
        return;
    const double now = Time::timeAsDouble();
    if (m_phase == Phase::Turn) {
        // The tiny tolerance keeps rounding in the time difference from costing an extra frame.
        if (now - m_phaseSince + 1e-9 < greenTime + yellowTime)
            return;
        m_phase = Phase::Clearing;
        m_phaseSince = now;
    }
    if (!TurnOver(now))
        return;
    // Wraps round: with three groups, 2 is followed by 0.
    GiveTurnTo((m_current + 1) % static_cast<int>(managers.size()));
}

bool NxTrafficControlPoint::TurnOver(double now) const {
    const Ref<TrafficLightGroup>& group = managers[m_current];
    // An empty slot has no junction to wait for, so its clearing ends at once.
    if (!group || group->JunctionCleared())
        return true;
    return now - m_phaseSince + 1e-9 >= maxClearWait;
}

void NxTrafficControlPoint::GiveTurnTo(int group) {
    m_current = group;
    m_phase = Phase::Turn;
    m_phaseSince = Time::timeAsDouble();
    // Every group is told, so the others learn that it is not their turn.
    for (int i = 0; i < static_cast<int>(managers.size()); ++i)
        if (managers[i])
            managers[i]->GiveTurn(i == group, greenTime);
}

} // namespace kerbside
