#include "hub/KeyBindingsPanel.hpp"

#include "hub/SceneAccess.hpp"

#include <string>

namespace kerbside {

void KeyBindingsPanel::Open() {
    SceneAccess::Show(panel);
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

void KeyBindingsPanel::Update() {
    const KeyBindings& keys = KeyBindings::Current();
    for (int a = 0; a < KeyBindings::ActionCount; ++a)
        if (rows[a])
            rows[a]->label = std::string(KeyBindings::ActionLabel(a)) + ": " +
                             (keys.awaiting == a ? "…" : KeyBindings::KeyName(keys.keys[a]));
    if (!prompt)
        return;
    if (keys.awaiting == KeyBindings::kNoAction)
        prompt->text = "Выберите действие, чтобы сменить его клавишу";
    else if (keys.refused)
        prompt->text = "Эта клавиша уже занята — нажмите другую (Esc — отмена)";
    else
        prompt->text = std::string("Нажмите клавишу для «") + KeyBindings::ActionLabel(keys.awaiting) +
                       "» (Esc — отмена)";
}

} // namespace kerbside
