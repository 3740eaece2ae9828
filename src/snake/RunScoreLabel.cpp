/*
 * Rebuilds the label from the prefix and SnakeRun's current score in LateUpdate, leaving it
 * untouched while no run exists.
 */
#include "snake/RunScoreLabel.hpp"

#include "core/Text.hpp"
#include "core/lang/Texts.hpp"
#include "hub/SceneAccess.hpp"
#include "snake/SnakeRun.hpp"

#include <string>

namespace kerbside {

void RunScoreLabel::LateUpdate() {
    if (SnakeRun::I)
        SceneAccess::SetText(label, Texts::Get("snake.scorePrefix") + std::to_string(SnakeRun::I->score));
}

} // namespace kerbside
