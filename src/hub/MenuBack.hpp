#pragma once

#include "core/Button.hpp"
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "hub/Menu.hpp"

namespace kerbside {

// The way back through the main menu: the city choice's own back button leads to the first view,
// and Esc (the gamepad's Start) steps back one view from the panel of other modes or the city
// choice; on the first view it does nothing.
class MenuBack : public Component {
  public:
    static constexpr const char* kKey = "Pause";

    Ref<Menu> menu;

    // From the city choice back to the first view.
    void BackToFirstView();
    // One view back from the one shown.
    void StepBack();

    void Update() override;
};

} // namespace kerbside
