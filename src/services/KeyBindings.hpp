#pragma once

#include <functional>
#include <string>

namespace kerbside {

class SettingsStore;

// The player's keys for driving, kept in the settings store under the game's own keys. Keys are
// USB keyboard usage numbers (what SDL calls scancodes), so they name a place on the keyboard
// whatever its layout. The arrows, Enter and Tab belong to the menus and cannot be taken, and no
// key does two things: such a choice is refused. The arrows always drive as well, and Esc always
// pauses, so a player cannot lock themselves out.
class KeyBindings {
  public:
    enum Action {
        Throttle,
        Brake,
        SteerLeft,
        SteerRight,
        Handbrake,
        Nitro,
        Camera,
        Pause,
        BackOnRoad,
        ActionCount
    };
    static constexpr int kNoAction = -1;
    static constexpr int kKeyCount = 512;

    int keys[ActionCount];
    // The action whose key the settings screen is waiting for, or kNoAction.
    int awaiting = kNoAction;
    // The last key offered was refused (taken by another action or by the menus).
    bool refused = false;

    KeyBindings();
    static KeyBindings Load(SettingsStore& store);
    void Save(SettingsStore& store) const;
    // Binds `key` to `action` unless it is another action's or the menus'; returns whether it did.
    bool Assign(int action, int key);
    // The action bound to `key`, or kNoAction.
    int ActionOf(int key) const;
    static bool IsReserved(int key);
    static std::string ActionLabel(int action);
    static std::string Key(int action);
    // The key's name as the keyboard shows it; the window teaches it.
    static std::string KeyName(int key);
    static std::function<std::string(int)>& KeyNamer();

    static KeyBindings& Current();
};

} // namespace kerbside
