/*
 * Passes the green turn round the light groups as a small state machine. Update goes from Turn
 * through Clearing to the next group, or to Walk after the last group when walkTime is set, and
 * Walk leads back to group 0. m_phaseSince restarts with each phase, and the time limits are
 * measured from it.
 */
#include "traffic/JunctionController.hpp"

#include "core/Time.hpp"

namespace kerbside {

void JunctionController::Start() {
    if (managers.empty())
        return;
    GiveTurnTo(firstGroup >= 0 && firstGroup < static_cast<int>(managers.size()) ? firstGroup : 0);
}

void JunctionController::Update() {
    if (managers.empty())
        return;
    const double now = Time::timeAsDouble();
    if (m_phase == Phase::Walk) {
        if (now - m_phaseSince + 1e-9 >= walkTime)
            GiveTurnTo(0);
        return;
    }
    if (m_phase == Phase::Turn) {
        // With 12 s of green and 3 s of yellow the turn ends at 15 s; the 1e-9 keeps rounding from
        // costing a frame.
        if (now - m_phaseSince + 1e-9 < greenTime + yellowTime)
            return;
        m_phase = Phase::Clearing;
        m_phaseSince = now;
    }
    // Also reached in the frame that enters Clearing, so an already cleared junction hands over
    // without delay.
    if (!TurnOver(now))
        return;
    const int next = (m_current + 1) % static_cast<int>(managers.size());
    if (next == 0 && walkTime > 0)
        StartWalk();
    else
        GiveTurnTo(next);
}

float JunctionController::walkSecondsLeft() const {
    if (m_phase != Phase::Walk)
        return 0;
    return static_cast<float>(walkTime - (Time::timeAsDouble() - m_phaseSince));
}

void JunctionController::StartWalk() {
    m_phase = Phase::Walk;
    m_phaseSince = Time::timeAsDouble();
    for (const Ref<TrafficLightGroup>& group : managers)
        if (group)
            group->GiveTurn(false, greenTime);
}

bool JunctionController::TurnOver(double now) const {
    const Ref<TrafficLightGroup>& group = managers[m_current];
    // An empty group slot counts as cleared.
    if (!group || group->JunctionCleared())
        return true;
    return now - m_phaseSince + 1e-9 >= maxClearWait;
}

void JunctionController::GiveTurnTo(int group) {
    m_current = group;
    m_phase = Phase::Turn;
    m_phaseSince = Time::timeAsDouble();
    for (int i = 0; i < static_cast<int>(managers.size()); ++i)
        if (managers[i])
            managers[i]->GiveTurn(i == group, greenTime);
}

} // namespace kerbside
