#pragma once

#include <string>
#include <vector>

#include "core/Ref.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class Button;
class Engine;
class SceneObject;
class Slider;
struct DriveInput;

// The on-screen ways of driving, chosen in the pause menu; the order is the chooser's order.
enum class MobileControlType { Buttons = 0, SteeringWheel = 1, Tilt = 2 };

// What the driver asks of the car in one frame, from every source together.
struct CarInputs {
    float gas = 0;   // 0..1
    float brake = 0; // 0..1; held at a standstill it backs the car up
    float steer = 0; // -1 (left) .. 1 (right)
    // The steering comes from an on/off control (keys, d-pad, the on-screen arrows): the car then
    // eases the wheels towards the lock instead of jumping to where the control points.
    bool digitalSteer = false;
    bool handbrake = false;
};

// The player's controls of the car: the drive the keyboard, gamepad or autopilot feed
// (Input::drive()) always works, and the chosen on-screen type adds to it: five buttons, a
// steering wheel with two pedals, or tilting the phone with two pedals. Steering is digital while
// the drive's steerKeys (the keys and the d-pad, also counted in its steer) or an on-screen arrow
// is held, analogue otherwise (stick, wheel, tilt, the autopilot).
class CarControls {
  public:
    MobileControlType type = MobileControlType::Buttons;
    // Rolling the phone like a wheel this far from how it was held when tilt was chosen is full lock.
    float tiltFullLockDegrees = 25;
    // A roll this small (a share of full lock) does not steer, so a steady grip drives straight.
    float tiltDeadZone = 0.04f;
    // The on-screen wheel springs back to the centre at this rate (per second) once let go.
    float wheelReturnSpeed = 4;
    // The on-screen wheel does nothing this close to its centre, so a resting thumb does not steer.
    float wheelDeadZone = 0.05f;

    Ref<SceneObject> widgetRoot;
    Ref<Button> gasButton, brakeButton, leftButton, rightButton, handbrakeButton;
    Ref<Slider> steeringWheel;

    // "Кнопки", "Руль", "Наклон", in the order of MobileControlType.
    static std::vector<std::string> TypeNames();

    // Shows the widgets the type uses and hides the rest.
    void SetType(MobileControlType newType);
    // Draws the on-screen controls only while the player drives by touch (Input::touchInUse) and no
    // panel is up.
    void FollowTouchUse();
    // Creates the widgets under one holder object, laid out for a 1920×1080 reference screen:
    // pedals and handbrake at the bottom right, steering at the bottom left.
    void BuildWidgets(Engine& engine);
    // Follows the touch use, springs the on-screen wheel back when it is not held and returns this frame's
    // inputs.
    CarInputs Read(float deltaTime);

    // The roll of the phone in degrees (right positive) from the tilt in the screen's frame: the
    // angle gravity makes with the screen's vertical plane, the same whether it is held up like a
    // wheel or lies flat.
    static float RollDegrees(Vector3 tilt);

  private:
    void ShowWidgets();
    float ReadDigitalSteer(const DriveInput& drive) const;
    float ReadAnalogueSteer();
    float ReadTiltSteer();

    // The roll the player held the phone at when tilt was chosen, taken from its first reading.
    float m_neutralRoll = 0;
    bool m_neutralPending = true;
};

} // namespace kerbside
