/*
 * Reports only the hidden-to-shown change of the cue, by remembering the previous call's state.
 */
#include "hud/TurnCueBell.hpp"

namespace kerbside {

bool TurnCueBell::Rings(const HudReadout& readout) {
    const bool shown = readout.shown && readout.turn.has_value();
    const bool rings = shown && !m_shown;
    m_shown = shown;
    return rings;
}

} // namespace kerbside
