#pragma once

#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/Engine.hpp"
#include "core/Text.hpp"

#include <string>
#include <vector>

namespace kerbside {

// One piece of words on a screen: the widget it is written on and what it says.
struct ScreenWords {
    const Widget* widget;
    std::string words;

    // Every text, label and chosen option of the scene, shown or hidden, that says anything.
    static std::vector<ScreenWords> Of(const Engine& engine) {
        std::vector<ScreenWords> all;
        for (const Text* t : engine.FindComponents<Text>(true))
            all.push_back({t, t->text});
        for (const Button* b : engine.FindComponents<Button>(true))
            all.push_back({b, b->label});
        for (const Dropdown* d : engine.FindComponents<Dropdown>(true))
            for (const std::string& option : d->options)
                all.push_back({d, option});
        std::erase_if(all, [](const ScreenWords& w) { return w.words.empty(); });
        return all;
    }

    static bool HasCyrillic(const std::string& text) {
        // Cyrillic letters are U+0400..U+04FF: lead bytes 0xD0..0xD3 in UTF-8.
        for (unsigned char c : text)
            if (c >= 0xD0 && c <= 0xD3)
                return true;
        return false;
    }
};

} // namespace kerbside
