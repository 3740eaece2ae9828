#pragma once

#include <cstdint>
#include <vector>

#include "core/DriveInput.hpp"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace kerbside {

// Keyboard, game controllers, mouse motion and the accelerometer, turned into the game's input,
// with the player's keys and pad buttons (KeyBindings, PadBindings; the defaults named here): the
// drive (pedal: W/up, S/down, the right and left triggers, the left stick; steer: A/left, D/right,
// the d-pad, the left stick, with the keys and d-pad alone as its steerKeys; handbrake: space, A),
// the look (mouse motion and the right stick), buttons "Pause" (Esc or P, Start, B once; Start also while no
// action has it), "NextCamera" (C, Y, and Back while no action has it) and "Nitro" (left Shift or N, X), and
// the tilt of the device in g, in the frame of the screen as it is turned (landscape or portrait).
class ControlInput {
  public:
    // Mouse look: axis units per pixel moved, and per frame at full right-stick deflection.
    static constexpr float kMouseSensitivity = 0.1f;
    static constexpr float kStickLookRate = 0.5f;
    static constexpr float kStickDeadZone = 0.15f;

    // The sensor id of accelerometer readings pushed by the touch feed or a test (a machine with
    // no accelerometer of its own).
    static constexpr int kFedAccelerometer = -1;
    // How the screen is turned from the device's own upright (portrait) frame, which its
    // accelerometer reads in.
    enum class ScreenTurn { Portrait, Landscape, PortraitFlipped, LandscapeFlipped };

    ControlInput() = default;
    ~ControlInput();
    ControlInput(const ControlInput&) = delete;
    ControlInput& operator=(const ControlInput&) = delete;

    // Opens the controllers and the accelerometer already plugged in.
    void OpenDevices();
    // Starts a new frame of mouse motion.
    void BeginFrame();
    void HandleEvent(const SDL_Event& event);
    // A key the menu's focus used: a driving key still counts as held from now on, so that the
    // car answers it as soon as the menu is gone (Esc and Up pressed together to go on driving).
    // A button key (Esc, C) was the menu's press alone.
    void NoteHeldByMenu(const SDL_Event& event);
    // Writes this frame's state into the game's input; with `panelUp` nothing drives the car or turns
    // its camera (the pause key still works, to go on).
    void Apply(bool panelUp = false) const;
    // A finger dragged over the empty screen turns the view as the mouse does, pixel for pixel.
    void AddTouchLook(float dxPixels, float dyPixels);
    void SetScreenTurn(ScreenTurn turn) { m_turn = turn; }
    // The device's reading (its own frame) turned into the screen's: x to the screen's right,
    // y to its top, z out of it.
    static void TurnToScreen(const float device[3], ScreenTurn turn, float screen[3]);
    // The game controllers open now (they come and go as they are plugged in and out).
    int controllerCount() const { return static_cast<int>(m_controllers.size()); }
    // Lets go of every key (the window lost focus: no key stays stuck down).
    void ReleaseAll();

  private:
    // This frame's drive and look from the keys, pads and mouse as they are now.
    DriveInput Drive() const;
    LookInput Look() const;

    enum Key { Up, Down, Left, Right, Handbrake, Pause, NextCamera, Nitro, BackOnRoad, KeyCount };
    // What a key does: the player's binding first, then the keys that always work.
    static Key KeyOf(int scancode);
    float StickAxis(int axis) const;
    bool ControllerButton(int button) const;
    // How far the pad control bound to the action is pressed, 0 to 1 (a button is all or nothing).
    float PadAction(int action) const;
    bool PadActionHeld(int action) const { return PadAction(action) > 0.5f; }
    // A button that does its everyday job while the player has not given it another.
    bool FreeButton(int control) const;
    // Held now, or went down since the frame began (a tap quicker than a frame still counts).
    bool Pressed(Key key) const;

    bool m_keys[KeyCount] = {};
    bool m_wentDown[KeyCount] = {};
    float m_mouseDx = 0, m_mouseDy = 0;
    std::vector<_SDL_GameController*> m_controllers;
    _SDL_Sensor* m_accelerometer = nullptr;
    float m_acceleration[3] = {0, 0, 0};
    bool m_accelerationRead = false;
    ScreenTurn m_turn = ScreenTurn::Landscape;
};

} // namespace kerbside
