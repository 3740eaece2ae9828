#include "car/CarControls.hpp"

#include <algorithm>
#include <cmath>

#include "core/Button.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/Mathf.hpp"
#include "core/Panels.hpp"
#include "core/Slider.hpp"
#include "core/lang/Texts.hpp"

namespace kerbside {
namespace {

bool IsHeld(const Ref<Button>& button) {
    return button && button->held && button->interactable && button->isActiveAndEnabled();
}

float HeldValue(const Ref<Button>& button) {
    return IsHeld(button) ? 1.f : 0.f;
}

void SetShown(const Ref<Button>& button, bool shown) {
    if (button)
        button->gameObject().SetActive(shown);
}

// Widgets sit at the bottom corners: anchor (0, 1) is bottom left, (1, 1) bottom right.
RectLayout BottomLeft(float x, float y, float width, float height) {
    return {0, 1, x, y, width, height};
}
RectLayout BottomRight(float x, float y, float width, float height) {
    return {1, 1, x, y, width, height};
}

Button& AddPedal(Engine& engine, SceneObject& root, const char* name, const char* label, Color color,
                 RectLayout rect) {
    SceneObject& object = engine.CreateObject(name, &root.transform());
    auto& button = object.AddComponent<Button>();
    button.label = label;
    button.color = color;
    button.rect = rect;
    // The car reads `held`; a tap alone does nothing, but the button still takes presses so the
    // window treats it as live. A thumb sliding from one pedal onto another presses that one.
    button.onClick = [] {};
    button.followsFinger = true;
    return button;
}

} // namespace

std::vector<std::string> CarControls::TypeNames() {
    return {Texts::Get("controls.buttons"), Texts::Get("controls.wheel"), Texts::Get("controls.tilt")};
}

void CarControls::SetType(MobileControlType newType) {
    // Choosing tilt takes the way the phone is held now as straight ahead.
    if (newType == MobileControlType::Tilt && type != MobileControlType::Tilt)
        m_neutralPending = true;
    type = newType;
    ShowWidgets();
}

void CarControls::ShowWidgets() {
    bool buttons = type == MobileControlType::Buttons;
    SetShown(leftButton, buttons);
    SetShown(rightButton, buttons);
    if (steeringWheel)
        steeringWheel->gameObject().SetActive(type == MobileControlType::SteeringWheel);
    // Every type keeps the pedals and the handbrake.
    SetShown(gasButton, true);
    SetShown(brakeButton, true);
    SetShown(handbrakeButton, true);
}

void CarControls::FollowTouchUse() {
    // Under a panel (the first-run card, the shop, the pause menu, an advert) the pedals go away, so
    // a thumb on the panel's buttons never drives the car behind it.
    bool wanted = Input::touchInUse() && !(Engine::HasCurrent() && Panels::AnyUp(Engine::Current()));
    if (widgetRoot && widgetRoot->activeSelf() != wanted)
        widgetRoot->SetActive(wanted);
}

void CarControls::BuildWidgets(Engine& engine) {
    SceneObject& root = engine.CreateObject("CarControls");
    widgetRoot = root;
    const Color pedal = {0.2f, 0.2f, 0.22f, 0.7f};
    // The pedals stack up the right edge and the steering keeps low on the left, clear of the
    // speedometer in the bottom middle: anything else would reach the road in the middle of the
    // screen on a narrow window.
    gasButton = AddPedal(engine, root, "GasPedal", Texts::Get("controls.gas").c_str(),
                         {0.15f, 0.55f, 0.2f, 0.75f}, BottomRight(-140, -155, 200, 190));
    brakeButton = AddPedal(engine, root, "BrakePedal", Texts::Get("controls.brake").c_str(),
                           {0.65f, 0.15f, 0.12f, 0.75f}, BottomRight(-140, -340, 200, 150));
    handbrakeButton = AddPedal(engine, root, "HandbrakeButton", Texts::Get("controls.handbrake").c_str(),
                               pedal, BottomRight(-140, -500, 200, 100));
    leftButton = AddPedal(engine, root, "SteerLeftButton", "◀", pedal, BottomLeft(120, -160, 180, 200));
    rightButton = AddPedal(engine, root, "SteerRightButton", "▶", pedal, BottomLeft(310, -160, 180, 200));

    SceneObject& wheelObject = engine.CreateObject("SteeringWheel", &root.transform());
    auto& wheel = wheelObject.AddComponent<Slider>();
    wheel.minValue = -1;
    wheel.maxValue = 1;
    wheel.value = 0;
    wheel.interactable = true;
    wheel.rect = BottomLeft(220, -160, 360, 140);
    wheel.fillColor = {0.9f, 0.9f, 0.9f, 0.8f};
    // Steered by dragging from where the thumb lands, showing the lock from the centre out.
    wheel.dragsFromGrab = true;
    wheel.fillsFromCentre = true;
    steeringWheel = wheel;
    ShowWidgets();
    FollowTouchUse();
}

CarInputs CarControls::Read(float deltaTime) {
    FollowTouchUse();
    if (steeringWheel && !steeringWheel->held)
        steeringWheel->value = Mathf::MoveTowards(steeringWheel->value, 0, wheelReturnSpeed * deltaTime);

    const DriveInput& drive = Input::drive();
    CarInputs inputs;
    inputs.gas = Mathf::Clamp01(drive.throttle + HeldValue(gasButton));
    inputs.brake = Mathf::Clamp01(drive.brake + HeldValue(brakeButton));
    float digital = ReadDigitalSteer(drive);
    inputs.digitalSteer = digital != 0;
    inputs.steer = Mathf::Clamp(inputs.digitalSteer ? digital : drive.steer + ReadAnalogueSteer(), -1.f, 1.f);
    inputs.handbrake = drive.handbrake || IsHeld(handbrakeButton);
    return inputs;
}

float CarControls::ReadDigitalSteer(const DriveInput& drive) const {
    float keys = drive.steerKeys;
    if (type == MobileControlType::Buttons)
        keys += HeldValue(rightButton) - HeldValue(leftButton);
    return Mathf::Clamp(keys, -1.f, 1.f);
}

float CarControls::ReadAnalogueSteer() {
    switch (type) {
    case MobileControlType::Buttons:
        return 0;
    case MobileControlType::SteeringWheel: {
        float value = steeringWheel && steeringWheel->isActiveAndEnabled() ? steeringWheel->value : 0.f;
        return std::fabs(value) < wheelDeadZone ? 0.f : value;
    }
    case MobileControlType::Tilt:
        return ReadTiltSteer();
    }
    return 0;
}

float CarControls::RollDegrees(Vector3 tilt) {
    const float upright = std::sqrt(tilt.y * tilt.y + tilt.z * tilt.z);
    if (upright == 0 && tilt.x == 0)
        return 0;
    return std::atan2(tilt.x, upright) * Mathf::Rad2Deg;
}

float CarControls::ReadTiltSteer() {
    const Vector3 tilt = Input::acceleration();
    // No reading yet (the sensor starts a moment later): nothing to steer by, nor a grip to learn.
    if (tilt.x * tilt.x + tilt.y * tilt.y + tilt.z * tilt.z < 0.25f)
        return 0;
    const float roll = RollDegrees(tilt);
    if (m_neutralPending) {
        m_neutralRoll = roll;
        m_neutralPending = false;
    }
    float steer = (roll - m_neutralRoll) / tiltFullLockDegrees;
    if (std::fabs(steer) < tiltDeadZone)
        return 0;
    return Mathf::Clamp(steer, -1.f, 1.f);
}

} // namespace kerbside
