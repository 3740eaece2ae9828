#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

class Text;

// Keeps a label on the run's score while the car drives, so the player sees each stick count
// and not only the total on the game-over panel.
class RunScoreLabel : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kLateUpdate;
    Ref<Text> label;

    void LateUpdate() override;
};

} // namespace kerbside
