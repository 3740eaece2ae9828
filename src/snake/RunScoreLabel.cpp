#include "snake/RunScoreLabel.hpp"

#include "core/Text.hpp"
#include "core/lang/Texts.hpp"
#include "hub/SceneAccess.hpp"
#include "snake/ControllerForZmeika.hpp"

#include <string>

namespace kerbside {

void RunScoreLabel::LateUpdate() {
    if (ControllerForZmeika::I)
        SceneAccess::SetText(label,
                             Texts::Get("snake.scorePrefix") + std::to_string(ControllerForZmeika::I->score));
}

} // namespace kerbside
