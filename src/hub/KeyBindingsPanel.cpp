/*
 * Shows the key and pad bindings in the panel's rows and marks the row that waits for a new
 * control. Rebind and RebindPad only set the awaiting action in the shared bindings; Update
 * compares a snapshot of those bindings with the last one written and rewrites the labels when
 * they differ.
 */
#include "hub/KeyBindingsPanel.hpp"

#include "core/lang/Texts.hpp"
#include "hub/SceneAccess.hpp"

#include <algorithm>
#include <iterator>
#include <string>

namespace kerbside {

void KeyBindingsPanel::Open() {
    SceneAccess::Show(panel);
    // Forces one write even if the bindings match the last snapshot. The panel is shown first
    // because Update returns at once while it is hidden.
    m_written = false;
    Update();
}

void KeyBindingsPanel::Close() {
    // Drops a pending wait on both devices, so a panel closed halfway does not reopen with a row
    // still waiting.
    KeyBindings::Current().awaiting = KeyBindings::kNoAction;
    KeyBindings::Current().refused = false;
    PadBindings::Current().awaiting = PadBindings::kNoAction;
    PadBindings::Current().refused = false;
    SceneAccess::Hide(panel);
}

// Waiting for a key and for a pad button are one at a time: the latest press of a row wins.
void KeyBindingsPanel::Rebind(int action) {
    KeyBindings::Current().awaiting = action;
    KeyBindings::Current().refused = false;
    // The pad's refused flag can stay as it is: the prompt reads it only while the pad is waiting,
    // and RebindPad clears it.
    PadBindings::Current().awaiting = PadBindings::kNoAction;
    Update();
}

void KeyBindingsPanel::RebindPad(int action) {
    PadBindings::Current().awaiting = action;
    PadBindings::Current().refused = false;
    KeyBindings::Current().awaiting = KeyBindings::kNoAction;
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
    const PadBindings& pad = PadBindings::Current();
    now.padAwaiting = pad.awaiting;
    now.padRefused = pad.refused;
    std::copy(std::begin(pad.controls), std::end(pad.controls), std::begin(now.controls));
    // The names belong to the snapshot too, so a change in what ControlName returns rewrites the
    // labels even when the bindings stay the same. The bar keeps neighbouring names apart.
    for (int c = 0; c < PadBindings::ControlCount; ++c)
        now.padNames += PadBindings::ControlName(c) + "|";
    if (m_written && now == m_shown)
        return;
    // Moves the snapshot away, so `now` must not be read after this; the labels are written from
    // the live bindings.
    m_shown = std::move(now);
    m_written = true;
    WriteLabels(keys, pad);
}

void KeyBindingsPanel::WriteLabels(const KeyBindings& keys, const PadBindings& pad) {
    // An empty row is skipped, so a scene may leave some out.
    for (int a = 0; a < KeyBindings::ActionCount; ++a)
        if (rows[a])
            rows[a]->label = KeyBindings::ActionLabel(a) + ": " +
                             (keys.awaiting == a ? "…" : KeyBindings::KeyName(keys.keys[a]));
    for (int a = 0; a < PadBindings::ActionCount; ++a)
        if (padRows[a])
            padRows[a]->label = PadBindings::ActionLabel(a) + ": " +
                                (pad.awaiting == a ? "…" : PadBindings::ControlName(pad.controls[a]));
    if (prompt)
        prompt->text = PromptText(keys, pad);
}

std::string KeyBindingsPanel::PromptText(const KeyBindings& keys, const PadBindings& pad) const {
    // The pad's wait is checked first, and a refusal counts only during a wait: with neither
    // device waiting, the prompt asks for a choice whatever the flags say.
    if (pad.awaiting != PadBindings::kNoAction) {
        const std::string back = PadBindings::ControlName(PadBindings::B);
        if (pad.refused)
            return Texts::Format("keys.padTaken", {back});
        return Texts::Format("keys.padPressFor", {PadBindings::ActionLabel(pad.awaiting), back});
    }
    if (keys.awaiting == KeyBindings::kNoAction)
        return Texts::Get("keys.choose");
    if (keys.refused)
        return Texts::Get("keys.taken");
    return Texts::Format("keys.pressFor", {KeyBindings::ActionLabel(keys.awaiting)});
}

} // namespace kerbside
