#include "app/window/KeyHints.hpp"

#include "core/lang/Texts.hpp"

#include <algorithm>
#include <iterator>

namespace kerbside {
namespace {

// Short names: the line has to fit a phone's width. Either Shift reads as "Shift"; the other keys
// of a side or of the keypad keep a letter of it.
std::string Short(int key) {
    std::string name = KeyBindings::KeyName(key);
    if (name == "Left Shift" || name == "Right Shift")
        return Texts::Get("key.shift");
    for (auto [longer, shorter] : {std::pair{"Left ", "L"}, {"Right ", "R"}, {"Keypad ", "KP"}})
        if (name.rfind(longer, 0) == 0)
            return shorter + name.substr(std::string_view(longer).size());
    return name;
}

} // namespace

std::string KeyHints::For(bool gamepad, const KeyBindings& keys) {
    if (gamepad)
        return Texts::Get("hud.padHints");
    using K = KeyBindings;
    return Texts::Formatted("hud.keyHints",
                            {"↑↓ " + Short(keys.keys[K::Throttle]) + "/" + Short(keys.keys[K::Brake]),
                             "←→ " + Short(keys.keys[K::SteerLeft]) + "/" + Short(keys.keys[K::SteerRight]),
                             Short(keys.keys[K::Handbrake]), Short(keys.keys[K::Nitro]),
                             Short(keys.keys[K::Camera])});
}

const std::string& KeyHints::Current(bool gamepad, const KeyBindings& keys) {
    const bool same = m_written && gamepad == m_gamepad && Texts::language() == m_language &&
                      std::equal(std::begin(keys.keys), std::end(keys.keys), std::begin(m_keys));
    if (same)
        return m_line;
    m_line = For(gamepad, keys);
    m_written = true;
    m_gamepad = gamepad;
    m_language = Texts::language();
    std::copy(std::begin(keys.keys), std::end(keys.keys), std::begin(m_keys));
    return m_line;
}

} // namespace kerbside
