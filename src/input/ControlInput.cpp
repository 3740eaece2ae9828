/*
 * Collects keyboard, mouse and sensor events into member state, and turns that state into the
 * game's Input once a frame. BeginFrame has to run before the frame's events, because it clears
 * the mouse travel and the taps that HandleEvent and AddTouchLook then build up; Apply comes last
 * and reads the result. Held keys live on from frame to frame until a key-up or ReleaseAll, while
 * pad sticks and buttons are not stored at all but asked of SDL whenever Apply needs them.
 */
#include "input/ControlInput.hpp"

#include "core/Input.hpp"
#include "services/GameSettings.hpp"
#include "services/KeyBindings.hpp"
#include "services/PadBindings.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

// Metres per second squared in one g; Apply divides SDL's accelerometer readings by it.
constexpr float kStandardGravity = 9.80665f;

float Clamp1(float v) {
    return std::clamp(v, -1.f, 1.f);
}

} // namespace

ControlInput::~ControlInput() {
    for (SDL_GameController* c : m_controllers)
        SDL_GameControllerClose(c);
    if (m_accelerometer)
        SDL_SensorClose(m_accelerometer);
}

void ControlInput::OpenDevices() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* c = SDL_GameControllerOpen(i))
                m_controllers.push_back(c);
    // The loop ends at the first accelerometer that opens. One that fails to open leaves the
    // pointer null, so the next sensor is tried.
    for (int i = 0; i < SDL_NumSensors() && !m_accelerometer; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
            m_accelerometer = SDL_SensorOpen(i);
}

// m_keys is left alone here: a key held across frames sends no new key-up or key-down that could
// be relied on to restore it.
void ControlInput::BeginFrame() {
    m_mouseDx = m_mouseDy = 0;
    std::fill(std::begin(m_wentDown), std::end(m_wentDown), false);
}

ControlInput::Key ControlInput::KeyOf(int scancode) {
    // Indexed by the KeyBindings action number, so the order here must follow the order there. An
    // action without an entry would be zero, which is Up.
    static constexpr Key kByAction[KeyBindings::ActionCount] = {
        Up, Down, Left, Right, Handbrake, Nitro, NextCamera, Pause, BackOnRoad};
    const int action = KeyBindings::Current().ActionOf(scancode);
    if (action != KeyBindings::kNoAction)
        return kByAction[action];
    // The arrows always drive and Esc always pauses, whatever the player bound; N is a second
    // nitro key while no action has it.
    switch (scancode) {
    case SDL_SCANCODE_UP:
        return Up;
    case SDL_SCANCODE_DOWN:
        return Down;
    case SDL_SCANCODE_LEFT:
        return Left;
    case SDL_SCANCODE_RIGHT:
        return Right;
    case SDL_SCANCODE_ESCAPE:
        return Pause;
    case SDL_SCANCODE_N:
        return Nitro;
    default:
        // KeyCount stands for "no key". It is one past the end of m_keys and m_wentDown, so a
        // caller must test for it before indexing.
        return KeyCount;
    }
}

bool ControlInput::Pressed(Key key) const {
    return m_keys[key] || m_wentDown[key];
}

// Pads are polled live and so are not affected. A key still physically down counts again only when
// another key-down event arrives for it.
void ControlInput::ReleaseAll() {
    std::fill(std::begin(m_keys), std::end(m_keys), false);
    std::fill(std::begin(m_wentDown), std::end(m_wentDown), false);
    m_mouseDx = m_mouseDy = 0;
}

void ControlInput::NoteHeldByMenu(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN)
        return;
    const Key key = KeyOf(e.key.keysym.scancode);
    // Only keys that act while held are taken over, and only in m_keys. Pause, NextCamera and
    // BackOnRoad are left out because the same press would otherwise work the menu and then the
    // game. The key-up later reaches HandleEvent and releases the key as usual.
    if (key == Up || key == Down || key == Left || key == Right || key == Handbrake || key == Nitro)
        m_keys[key] = true;
}

void ControlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        const Key key = KeyOf(e.key.keysym.scancode);
        if (key != KeyCount) {
            m_keys[key] = down;
            // A key-up must not erase the tap: down and up within one frame leave m_keys false but
            // m_wentDown true, and Pressed still reports it.
            m_wentDown[key] = m_wentDown[key] || down;
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        // B is "back" for one frame when no panel took it (the main menu steps back with it).
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B)
            m_wentDown[Pause] = true;
        break;
    case SDL_MOUSEMOTION:
        // SDL also makes mouse motion out of touches, marked with this id. Finger drags are added
        // through AddTouchLook, so counting these too would turn the view twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            break;
        m_mouseDx += static_cast<float>(e.motion.xrel);
        m_mouseDy += static_cast<float>(e.motion.yrel);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            // SDL gives back the same handle for a pad that is already open, for instance one
            // found by OpenDevices, so the search keeps it from being listed twice.
            if (std::find(m_controllers.begin(), m_controllers.end(), c) == m_controllers.end())
                m_controllers.push_back(c);
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // On removal `which` is the joystick's instance id, whereas on arrival it is a device
        // index, hence the comparison through the joystick. The loop must stop after the erase,
        // which invalidates the iterator.
        for (auto it = m_controllers.begin(); it != m_controllers.end(); ++it)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                SDL_GameControllerClose(*it);
                m_controllers.erase(it);
                break;
            }
        break;
    case SDL_SENSORUPDATE:
        if ((m_accelerometer && e.sensor.which == SDL_SensorGetInstanceID(m_accelerometer)) ||
            e.sensor.which == kFedAccelerometer) {
            for (int i = 0; i < 3; ++i)
                m_acceleration[i] = e.sensor.data[i];
            // Lets Apply pass on the tilt even when no accelerometer was opened and the readings
            // are fed in as events.
            m_accelerationRead = true;
        }
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            ReleaseAll();
        break;
    default:
        break;
    }
}

// Takes the reading furthest from rest among the open pads, sign kept, so an idle pad does not
// weaken the one in use. It also serves the triggers, which SDL reports as axes from 0 up. With no
// pad open the result is 0.
float ControlInput::StickAxis(int axis) const {
    float strongest = 0;
    for (SDL_GameController* c : m_controllers) {
        float v =
            static_cast<float>(SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(axis))) /
            32767.f;
        if (std::fabs(v) > std::fabs(strongest))
            strongest = v;
    }
    if (std::fabs(strongest) < kStickDeadZone)
        return 0;
    // Rescale past the dead zone so that the stick still reaches full travel.
    float sign = strongest < 0 ? -1.f : 1.f;
    // With a dead zone of 0.15, a stick at 0.575 gives (0.575 − 0.15) / 0.85 = 0.5. The cap is
    // needed because SDL's lowest value, −32768, divided by 32767 lies just beyond −1.
    return sign * std::min(1.f, (std::fabs(strongest) - kStickDeadZone) / (1 - kStickDeadZone));
}

bool ControlInput::ControllerButton(int button) const {
    for (SDL_GameController* c : m_controllers)
        if (SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(button)))
            return true;
    return false;
}

// Triggers are tested first because they are axes and have no SDL button number. A control outside
// the button range reads as not pressed. The action is used as an index unchecked, so it must be a
// valid PadBindings action.
float ControlInput::PadAction(int action) const {
    const int control = PadBindings::Current().controls[action];
    if (control == PadBindings::LeftTrigger)
        return StickAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    if (control == PadBindings::RightTrigger)
        return StickAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    return control >= 0 && control < PadBindings::kButtonCount && ControllerButton(control) ? 1.f : 0.f;
}

bool ControlInput::FreeButton(int control) const {
    return PadBindings::Current().ActionOf(control) == PadBindings::kNoAction && ControllerButton(control);
}

void ControlInput::Apply(bool panelUp) const {
    // The tilt is written before the panel check, so it stays current while a panel is up.
    if (m_accelerometer || m_accelerationRead) {
        // Gravity in g in the screen's frame: a phone lying flat reads (0, 0, −1), one held up
        // like a wheel (0, −1, 0), as the game's tilt steering expects.
        float screen[3];
        // At rest an accelerometer measures the push that holds the device up, so lying flat it
        // reads about +9.8 on z. Changing the sign turns that into the pull of gravity, −1 g.
        TurnToScreen(m_acceleration, m_turn, screen);
        Input::SetAcceleration(
            {-screen[0] / kStandardGravity, -screen[1] / kStandardGravity, -screen[2] / kStandardGravity});
    }
    Input::SetButton("Pause",
                     Pressed(Pause) || PadActionHeld(PadBindings::Pause) || FreeButton(PadBindings::Start));
    if (panelUp) {
        // Cleared rather than merely left unwritten, so that nothing from the frame before the
        // panel opened carries on.
        Input::drive() = {};
        Input::look() = {};
        for (const char* button : {"NextCamera", "Nitro", "BackOnRoad"})
            Input::SetButton(button, false);
        return;
    }
    Input::drive() = Drive();
    Input::look() = Look();
    Input::SetButton("NextCamera", Pressed(NextCamera) || PadActionHeld(PadBindings::Camera) ||
                                       FreeButton(PadBindings::Back));
    // Nitro lasts as long as the key is held, so it reads m_keys directly; unlike the buttons
    // around it, a tap shorter than a frame does not count.
    Input::SetButton("Nitro", m_keys[Nitro] || PadActionHeld(PadBindings::Nitro));
    Input::SetButton("BackOnRoad", Pressed(BackOnRoad) || PadActionHeld(PadBindings::BackOnRoad));
}

// Adds up the keys, pad and stick, so opposite inputs cancel: Up held with the brake trigger fully
// pressed gives 1 − 1 = 0.
DriveInput ControlInput::Drive() const {
    float keyVertical = (m_keys[Up] ? 1.f : 0.f) - (m_keys[Down] ? 1.f : 0.f);
    float keyHorizontal = (m_keys[Right] ? 1.f : 0.f) - (m_keys[Left] ? 1.f : 0.f) +
                          (ControllerButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1.f : 0.f) -
                          (ControllerButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1.f : 0.f);
    float triggers = PadAction(PadBindings::Throttle) - PadAction(PadBindings::Brake);
    // A stick pushed up reads negative.
    float stickVertical = -StickAxis(SDL_CONTROLLER_AXIS_LEFTY);
    DriveInput drive;
    drive.SetPedal(Clamp1(keyVertical + triggers + stickVertical));
    // The player's steering sensitivity scales keys, d-pad and stick alike.
    const float sensitivity = GameSettings::Current().steeringSensitivity;
    // The sensitivity is applied before the clamp. At 0.5 a single key steers to 0.5 at most,
    // while at 2 half a stick's travel already gives full lock.
    drive.steer = Clamp1((keyHorizontal + StickAxis(SDL_CONTROLLER_AXIS_LEFTX)) * sensitivity);
    // The on/off part of the steering, which the car eases in rather than taking at once.
    drive.steerKeys = Clamp1(keyHorizontal * sensitivity);
    drive.handbrake = m_keys[Handbrake] || PadActionHeld(PadBindings::Handbrake);
    return drive;
}

// The mouse part is distance moved and the stick part a fixed amount per frame: 10 pixels give 1,
// a stick held fully over gives 0.5 every frame.
LookInput ControlInput::Look() const {
    // Moving the mouse up (or the stick up) looks up.
    return {m_mouseDx * kMouseSensitivity + StickAxis(SDL_CONTROLLER_AXIS_RIGHTX) * kStickLookRate,
            -m_mouseDy * kMouseSensitivity - StickAxis(SDL_CONTROLLER_AXIS_RIGHTY) * kStickLookRate};
}

// Shares the mouse's totals, so it has to be called between BeginFrame and Apply to count in that
// frame.
void ControlInput::AddTouchLook(float dxPixels, float dyPixels) {
    m_mouseDx += dxPixels;
    m_mouseDy += dyPixels;
}

// Turns the reading in quarter steps about z, which is the same in both frames. In Landscape a
// device reading of (9.8, 0, 0) becomes (0, 9.8, 0), up on the screen. x and y are copied first,
// so both arrays may be the same one.
void ControlInput::TurnToScreen(const float device[3], ScreenTurn turn, float screen[3]) {
    const float x = device[0], y = device[1];
    screen[2] = device[2];
    switch (turn) {
    case ScreenTurn::Portrait:
        screen[0] = x, screen[1] = y;
        break;
    case ScreenTurn::Landscape: // the device's right side up
        screen[0] = -y, screen[1] = x;
        break;
    case ScreenTurn::PortraitFlipped:
        screen[0] = -x, screen[1] = -y;
        break;
    case ScreenTurn::LandscapeFlipped: // its left side up
        screen[0] = y, screen[1] = -x;
        break;
    }
}

} // namespace kerbside
