/*
 * Maps each driving action to one key number, in an array indexed by action, and moves that array
 * to and from the settings store. Load puts each stored number through Assign, so a loaded set
 * obeys the same rules as a key the player picks. Current hands out one shared set, and KeyNamer
 * one shared callback that KeyName asks for names.
 */
#include "services/KeyBindings.hpp"

#include "core/SettingsStore.hpp"
#include "core/lang/Texts.hpp"

namespace kerbside {
namespace {

// USB keyboard usage numbers.
constexpr int kW = 26, kS = 22, kA = 4, kD = 7, kSpace = 44, kLeftShift = 225, kC = 6, kP = 19, kR = 21;
constexpr int kEnter = 40, kTab = 43, kRight = 79, kLeft = 80, kDown = 81, kUp = 82, kKeypadEnter = 88,
              kEscape = 41;
constexpr const char* kNames[KeyBindings::ActionCount] = {
    "throttle", "brake", "steerLeft", "steerRight", "handbrake", "nitro", "camera", "pause", "backOnRoad"};
constexpr const char* kLabels[KeyBindings::ActionCount] = {
    "keys.throttle", "keys.brake",  "keys.steerLeft", "keys.steerRight", "keys.handbrake",
    "keys.nitro",    "keys.camera", "keys.pause",     "keys.backOnRoad"};

} // namespace

// In the order of Action, as are kNames and kLabels: a new action needs an entry at the same
// position in all three.
KeyBindings::KeyBindings() : keys{kW, kS, kA, kD, kSpace, kLeftShift, kC, kP, kR} {}

bool KeyBindings::IsReserved(int key) {
    // kRight to kUp is 79 to 82 without a gap, so the range takes in exactly the four arrows.
    return key == kEnter || key == kKeypadEnter || key == kTab || key == kEscape ||
           (key >= kRight && key <= kUp);
}

int KeyBindings::ActionOf(int key) const {
    for (int a = 0; a < ActionCount; ++a)
        if (keys[a] == key)
            return a;
    return kNoAction;
}

bool KeyBindings::Assign(int action, int key) {
    if (action < 0 || action >= ActionCount || key <= 0 || key >= kKeyCount || IsReserved(key))
        return false;
    // Offering an action the key it already has succeeds, as the owner is then the action itself.
    const int owner = ActionOf(key);
    if (owner != kNoAction && owner != action)
        return false;
    keys[action] = key;
    return true;
}

KeyBindings KeyBindings::Load(SettingsStore& store) {
    KeyBindings loaded;
    const KeyBindings defaults;
    // Cleared to 0, which Assign never accepts as a key, so a default cannot clash with a stored
    // key. With throttle and brake swapped, throttle's stored 22 would otherwise be refused as the
    // default of brake.
    for (int a = 0; a < ActionCount; ++a)
        loaded.keys[a] = 0;
    for (int a = 0; a < ActionCount; ++a)
        if (!loaded.Assign(a, store.GetInt(Key(a), defaults.keys[a]))) {
            // A damaged or clashing set: all the keys as they came.
            store.ReportOutOfRange(Key(a), "which is no key this action can take");
            return defaults;
        }
    return loaded;
}

void KeyBindings::Save(SettingsStore& store) const {
    for (int a = 0; a < ActionCount; ++a)
        store.SetInt(Key(a), keys[a]);
}

std::string KeyBindings::ActionLabel(int action) {
    return action >= 0 && action < ActionCount ? Texts::Get(kLabels[action]) : std::string();
}

std::string KeyBindings::Key(int action) {
    // The name is part of what is stored, so renaming an entry of kNames would leave the saved key
    // unread.
    return std::string("kerbside.settings.key.") + kNames[action];
}

std::function<std::string(int)>& KeyBindings::KeyNamer() {
    static std::function<std::string(int)> namer;
    return namer;
}

std::string KeyBindings::KeyName(int key) {
    // The one key whose printed name a Russian keyboard gives in Russian.
    if (key == kSpace)
        return Texts::Get("key.space");
    if (KeyNamer()) {
        std::string name = KeyNamer()(key);
        if (!name.empty())
            return name;
    }
    // Without a namer, or when it returns an empty name, the number is shown: 100 gives "#100".
    return "#" + std::to_string(key);
}

KeyBindings& KeyBindings::Current() {
    static KeyBindings current;
    return current;
}

} // namespace kerbside
