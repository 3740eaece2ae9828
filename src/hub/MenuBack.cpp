/*
 * Steps back through the main menu's views on a key press, reading the current view from which
 * widgets are shown.
 */
#include "hub/MenuBack.hpp"

#include "core/Input.hpp"
#include "hub/SceneAccess.hpp"

namespace kerbside {

void MenuBack::BackToFirstView() {
    if (!menu)
        return;
    SceneAccess::Hide(menu->withoutTraffic);
    SceneAccess::Hide(menu->withTraffic);
    SceneAccess::Hide(menu->otherRejims);
    SceneAccess::Hide(menu->textWorning);
    SceneAccess::Show(menu->play);
    SceneAccess::Show(menu->exit);
}

void MenuBack::StepBack() {
    if (!menu)
        return;
    // LastMenu leads to the city choice, so one press leaves the panel and a second reaches the
    // first view.
    if (SceneAccess::IsShown(menu->panelRejims))
        menu->LastMenu();
    else if (SceneAccess::IsShown(menu->withoutTraffic))
        BackToFirstView();
}

void MenuBack::Update() {
    if (Input::GetButtonDown(kKey))
        StepBack();
}

} // namespace kerbside
