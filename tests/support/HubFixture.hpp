#pragma once

#include "ads/LocalInterstitialService.hpp"
#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/Engine.hpp"
#include "core/EventLog.hpp"
#include "core/Image.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Slider.hpp"
#include "core/Text.hpp"
#include "hub/Controller.hpp"
#include "support/StandInCar.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kerbside {

// A playing scene as the game builds it, headless: an engine with physics, the hub from
// HubBuilder around a stand-in car, a memory settings store, the local interstitial service and
// test operator settings; scene 0 is the main menu. Captures the game events and the debug log.
class HubFixture : public testing::Test {
  public:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr int kHubScene = 1;
    // Where the car stands when the scene starts: in the middle of the base places.
    static constexpr Vector3 kCarStart{600, 0.3f, 60};

    // One frame of 1/60 s. While an advert card is up the world waits behind it, as in the game,
    // and the card is closed as soon as it may be when `closeAdverts` is on.
    void Frame();
    // Frames for this many seconds of frame time (advert time included).
    void RunFor(double seconds);
    // Frames until `done` holds (checked before each frame); false if `maxSeconds` ran out first.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 10);
    // A tap on the button, as a player would: it must be pressable.
    void Press(const Ref<Button>& button);
    void MoveCarTo(Vector3 position);
    // Teleports the car into a marker and steps until the physics has seen it there.
    void DriveInto(const Ref<SceneObject>& marker);

    // A whole request: press the button and run the request fade to its end.
    void TakeRequest();
    // Takes requests until a passenger marker stands, then drives into it and runs the pick-up
    // fade to its end.
    void PickUpPassenger();

    Controller& hub() const { return *Controller::I; }
    int Count(const std::string& eventName) const;
    const EventLog::Event* Last(const std::string& eventName) const;
    bool Logged(const std::string& fragment) const;
    bool Shown(const Ref<SceneObject>& object) const { return object && object->activeSelf(); }
    template <class T> bool Shown(const Ref<T>& widget) const {
        return widget && widget->gameObject().activeSelf();
    }
    // Replaces the hub's place tables (rotations all upright, heading 0).
    void UsePlaces(const std::vector<Vector3>& positions);

    // Declared before the engine: the scene's last calls still reach them.
    MemorySettingsStore store;
    LocalInterstitialService adverts;
    std::vector<EventLog::Event> events;
    std::vector<std::string> logLines;
    StandInCar car;
    std::unique_ptr<Engine> engine;
    bool closeAdverts = true;

  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    int m_sink = 0;
};

} // namespace kerbside
