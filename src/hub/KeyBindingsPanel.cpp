#include "hub/KeyBindingsPanel.hpp"

#include "core/lang/Texts.hpp"
#include "hub/SceneAccess.hpp"

#include <algorithm>
#include <iterator>
#include <string>

namespace kerbside {

void KeyBindingsPanel::Open() {
    SceneAccess::Show(panel);
    m_written = false;
    Update();
}

void KeyBindingsPanel::Close() {
    KeyBindings::Current().awaiting = KeyBindings::kNoAction;
    KeyBindings::Current().refused = false;
    SceneAccess::Hide(panel);
}

void KeyBindingsPanel::Rebind(int action) {
    KeyBindings::Current().awaiting = action;
    KeyBindings::Current().refused = false;
    Update();
}

// The window catches the new key between frames, so the labels follow the bindings every frame
// the panel is up; a frame with nothing new writes nothing.
void KeyBindingsPanel::Update() {
    if (!SceneAccess::IsShown(panel))
        return;
    const KeyBindings& keys = KeyBindings::Current();
    Shown now;
    now.awaiting = keys.awaiting;
    now.refused = keys.refused;
    std::copy(std::begin(keys.keys), std::end(keys.keys), std::begin(now.keys));
    if (m_written && now == m_shown)
        return;
    m_shown = now;
    m_written = true;
    WriteLabels(keys);
}

void KeyBindingsPanel::WriteLabels(const KeyBindings& keys) {
    for (int a = 0; a < KeyBindings::ActionCount; ++a)
        if (rows[a])
            rows[a]->label = KeyBindings::ActionLabel(a) + ": " +
                             (keys.awaiting == a ? "…" : KeyBindings::KeyName(keys.keys[a]));
    if (!prompt)
        return;
    if (keys.awaiting == KeyBindings::kNoAction)
        prompt->text = Texts::Get("keys.choose");
    else if (keys.refused)
        prompt->text = Texts::Get("keys.taken");
    else
        prompt->text = Texts::Format("keys.pressFor", {KeyBindings::ActionLabel(keys.awaiting)});
}

} // namespace kerbside
