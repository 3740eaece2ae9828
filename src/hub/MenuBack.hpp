#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "hub/Menu.hpp"

namespace kerbside {

// Esc (the gamepad's Start) in the main menu does what the panel of other modes' own "Назад" does:
// back to the city choice. Nothing leads back to the first view, which comes again only when the
// menu is loaded anew, so on the first view and the city choice Esc does nothing.
class MenuBack : public Component {
  public:
    static constexpr const char* kKey = "Pause";

    Ref<Menu> menu;

    // The panel's way back, when the panel is shown.
    void StepBack();

    void Update() override;
};

} // namespace kerbside
