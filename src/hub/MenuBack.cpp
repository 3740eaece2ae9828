/*
 * Turns a press of the pause key into the menu's LastMenu, but only while panelRejims is shown.
 */
#include "hub/MenuBack.hpp"

#include "core/Input.hpp"
#include "hub/SceneAccess.hpp"

namespace kerbside {

void MenuBack::StepBack() {
    if (menu && SceneAccess::IsShown(menu->panelRejims))
        menu->LastMenu();
}

void MenuBack::Update() {
    if (Input::GetButtonDown(kKey))
        StepBack();
}

} // namespace kerbside
