/*
 * Switches the language in Texts, then rewrites in place the strings held by the running engine's
 * texts, buttons and dropdowns, working from the wording shown rather than from an id.
 */
#include "core/lang/Relabel.hpp"

#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/Engine.hpp"
#include "core/Text.hpp"
#include "core/lang/Texts.hpp"

namespace kerbside {

void Relabel::ChangeLanguage(Language to) {
    // Read before SetLanguage replaces it: Scene needs the old language to recognise the words now
    // on screen.
    const Language from = Texts::language();
    Texts::SetLanguage(to);
    if (Engine::HasCurrent())
        Scene(Engine::Current(), from, Texts::language());
}

void Relabel::Scene(Engine& engine, Language from, Language to) {
    if (from == to)
        return;
    for (Text* text : engine.FindComponents<Text>(true))
        text->text = Texts::Translate(text->text, from, to);
    for (Button* button : engine.FindComponents<Button>(true))
        button->label = Texts::Translate(button->label, from, to);
    // Options are taken by reference, so the translation lands in the chooser's own list.
    for (Dropdown* chooser : engine.FindComponents<Dropdown>(true))
        for (std::string& option : chooser->options)
            option = Texts::Translate(option, from, to);
}

} // namespace kerbside
