#pragma once

#include "core/Component.hpp"
#include "core/Image.hpp"
#include "core/Ref.hpp"

#include <vector>

namespace kerbside {

// One big panel on screen at a time: while a panel is shown, every panel below it in the list is
// put away, and each comes back once nothing above it is shown (the first-start information text
// waits behind the shop of the pause menu, and is there again when the game goes on).
class PanelStack : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kLateUpdate;
    // Bottom first.
    std::vector<Ref<Image>> panels;

    void LateUpdate() override;

  private:
    bool IsShown(size_t index) const;

    std::vector<size_t> m_putAway;
};

} // namespace kerbside
