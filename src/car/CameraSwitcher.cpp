/*
 * Keeps one index into the list of views and switches their components to match it. Start, the
 * next-view input in Update and the HUD button's callback all end in Select, which does the
 * switching.
 */
#include "car/CameraSwitcher.hpp"

#include "core/Button.hpp"
#include "core/Input.hpp"
#include "core/lang/Texts.hpp"
#include "services/GameSettings.hpp"

namespace kerbside {

void CameraSwitcher::Start() {
    // The camera asked for on the command line, or else the one the player chose in the settings.
    Select(m_chosen ? m_current : GameSettings::Current().startCamera);
}

void CameraSwitcher::Update() {
    if (Input::GetButtonDown(kNextCameraButton))
        Next();
}

void CameraSwitcher::Select(int index) {
    const int count = static_cast<int>(cameras.size());
    if (count == 0)
        return;
    // The second modulo wraps negative indexes too: with 3 views, 3 gives 0, and -1 gives (-1 + 3)
    // % 3 = 2.
    m_current = ((index % count) + count) % count;
    m_chosen = true;
    for (int i = 0; i < count; ++i)
        if (cameras[static_cast<size_t>(i)])
            Show(*cameras[static_cast<size_t>(i)], i == m_current);
}

void CameraSwitcher::Show(SceneObject& view, bool shown) {
    for (const auto& component : view.components())
        component->enabled = shown;
}

void CameraSwitcher::BindButton(Button& button) {
    button.label = Texts::Get("controls.camera");
    button.onClick = [self = Ref<CameraSwitcher>(this)] {
        if (self)
            self->Next();
    };
}

} // namespace kerbside
