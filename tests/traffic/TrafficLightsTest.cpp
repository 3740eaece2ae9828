/*
 * Follows the control of a junction from single lights up to the controller that shares out the
 * turns. The JunctionController gives one TrafficManager the turn, and that group passes the
 * permission and the green time on to its lights. Information flows back the other way: a light
 * remembers the last vehicle, its group lists that light, and the turn is held until the group
 * reports the junction as cleared or the longest wait is over. As these steps can take a frame
 * each, the tests allow a frame or two for a change to arrive.
 */
#include <gtest/gtest.h>

#include "TrafficFixture.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Time.hpp"
#include "traffic/JunctionController.hpp"
#include "traffic/TrafficLight.hpp"
#include "traffic/TrafficManager.hpp"

namespace kerbside::test {
namespace {

// A power of two is exact in binary, so adding up frames gives no rounding error and a limit can
// be tested to the frame.
constexpr double kExactFrame = 1.0 / 64;

class TrafficLights : public TrafficFixture {
  protected:
    TrafficLight& Light(Vector3 at = {}) {
        SceneObject& pole = engine.CreateObject("Light");
        pole.transform().SetPosition(at);
        return pole.AddComponent<TrafficLight>();
    }
    // The lights are listed before any frame runs, so the group governs them from its first
    // update.
    TrafficManager& Group(std::vector<TrafficLight*> lights) {
        auto& group = engine.CreateObject("Group").AddComponent<TrafficManager>();
        for (auto* light : lights)
            group.trafficlights.emplace_back(light);
        return group;
    }
    SceneObject& Passer(Vector3 at) {
        SceneObject& car = engine.CreateObject("Passer");
        car.transform().SetPosition(at);
        return car;
    }
    void Frames(int n) { RunFrames(n, kExactFrame); }
};

TEST_F(TrafficLights, ALightIsRedUntilItMaySimulateThenGreenThenYellow) {
    TrafficLight& light = Light();
    Frames(1);
    EXPECT_TRUE(light.red);
    EXPECT_FALSE(light.green);
    light.simulate = true;
    light.slowdowntime = 2;
    Frames(1); // green from this frame
    EXPECT_TRUE(light.green);
    EXPECT_FALSE(light.red);
    // The green time of 2 s is 128 frames. One has run already, so these 127 reach the last green
    // frame and the next one turns yellow.
    Frames(2 * 64 - 1);
    EXPECT_TRUE(light.green) << "just before its green time is over";
    Frames(1);
    EXPECT_TRUE(light.yellow()) << "once its green time is over";
    Frames(5 * 64);
    EXPECT_TRUE(light.yellow()) << "yellow until it may no longer simulate";
    light.simulate = false;
    Frames(1);
    EXPECT_TRUE(light.red);
    light.simulate = true;
    Frames(1);
    EXPECT_TRUE(light.green) << "each new turn starts green";
}

TEST_F(TrafficLights, TheLitLampGlowsAndTheOthersAreDark) {
    TrafficLight& light = Light();
    auto mesh = std::make_shared<Mesh>(MeshFactory::Sphere(0.1f, 4, 6, Color::White()));
    light.redLamp = &engine.CreateObject("Red").AddComponent<MeshRenderer>(mesh);
    light.yellowLamp = &engine.CreateObject("Yellow").AddComponent<MeshRenderer>(mesh);
    light.greenLamp = &engine.CreateObject("Green").AddComponent<MeshRenderer>(mesh);
    Frames(1);
    EXPECT_TRUE(light.redLamp->unlit);
    EXPECT_FALSE(light.greenLamp->unlit);
    // Each lamp is compared in its own colour channel, so the test holds for any pair of colours
    // in which the lit one is clearly brighter.
    EXPECT_GT(light.redLamp->tint.r, 3 * light.greenLamp->tint.g) << "red lit, green dark";
    light.simulate = true;
    light.slowdowntime = 5;
    Frames(1);
    EXPECT_TRUE(light.greenLamp->unlit);
    EXPECT_FALSE(light.redLamp->unlit);
    EXPECT_FALSE(light.yellowLamp->unlit);
}

TEST_F(TrafficLights, TheLightForgetsItsLastVehicleFiftyMetresAway) {
    // The two distances lie 0.1 m either side of the limit. Each pass makes a new light and
    // passer, so nothing carries over from the first.
    for (float apart : {49.9f, 50.1f}) {
        SCOPED_TRACE(apart);
        TrafficLight& light = Light({100, 0, 0});
        light.lastVehicle = Passer({100, 0, apart});
        light.addtoarray = true;
        Frames(1);
        EXPECT_EQ(static_cast<bool>(light.lastVehicle), apart < 50);
        EXPECT_EQ(light.addtoarray, apart < 50);
    }
}

TEST_F(TrafficLights, AVehicleThatLeftPlayNoLongerHoldsTheLight) {
    TrafficLight& light = Light();
    SceneObject& car = Passer({0, 0, 5});
    light.lastVehicle = car;
    // At 5 m the car is far inside the 50 m limit, so only its being inactive can make the light
    // let go.
    car.SetActive(false);
    Frames(1);
    EXPECT_FALSE(light.lastVehicle);
}

TEST_F(TrafficLights, AGroupEntersALightWithALastVehicleOnceAndDropsItWhenCleared) {
    TrafficLight& light = Light();
    TrafficLight& other = Light({30, 0, 0});
    TrafficManager& group = Group({&light, &other});
    SceneObject& car = Passer({0, 0, 10});
    light.lastVehicle = car;
    // Several frames run with the same vehicle, so a group that entered the light anew in each
    // frame would show more than one entry.
    Frames(3);
    ASSERT_EQ(group.Lastveh.size(), 1u);
    EXPECT_EQ(group.Lastveh[0].get(), &light);
    EXPECT_TRUE(light.addtoarray);
    EXPECT_FALSE(group.JunctionCleared());
    car.transform().SetPosition({0, 0, 60});
    // Two frames leave room for the light to forget the car first and the group to drop the light
    // after it.
    Frames(2);
    EXPECT_TRUE(group.Lastveh.empty());
    EXPECT_TRUE(group.JunctionCleared());
}

TEST_F(TrafficLights, AGroupWithoutTheTurnKeepsItsLightsRedInEveryFrame) {
    TrafficLight& light = Light();
    TrafficManager& group = Group({&light});
    for (int i = 0; i < 5; ++i) {
        light.simulate = true; // whatever else writes
        Frames(1);
        EXPECT_FALSE(light.simulate);
    }
    // The second argument is the green time, which reaches the light as its slowdowntime.
    group.GiveTurn(true, 7);
    Frames(1);
    EXPECT_TRUE(light.simulate);
    EXPECT_EQ(light.slowdowntime, 7.f);
}

class JunctionControl : public TrafficLights {
  protected:
    // The times and groups must be set before the frame at the end, because the first turn starts
    // in that frame and the tests count from it.
    void SetUp() override {
        TrafficLights::SetUp();
        north = &Light();
        east = &Light({20, 0, 0});
        first = &Group({north});
        second = &Group({east});
        control = &engine.CreateObject("Junction").AddComponent<JunctionController>();
        control->managers = {first, second};
        control->greenTime = 2;
        control->yellowTime = 1;
        control->maxClearWait = 4;
        Frames(1);
    }
    TrafficLight *north = nullptr, *east = nullptr;
    TrafficManager *first = nullptr, *second = nullptr;
    JunctionController* control = nullptr;
};

TEST_F(JunctionControl, OneGroupAtATimeHasTheTurnAndItsGreenTime) {
    EXPECT_TRUE(first->play);
    EXPECT_EQ(first->S_time, 2.f);
    EXPECT_FALSE(second->play);
    Frames(1);
    EXPECT_TRUE(north->green);
    EXPECT_TRUE(east->red);
}

TEST_F(JunctionControl, TheTurnMovesOnAfterGreenAndYellowWhenTheJunctionIsClear) {
    // The turn began in the set-up's frame; 3 s of green and yellow end 192 frames later.
    Frames(3 * 64 - 1);
    EXPECT_TRUE(first->play) << "just before green and yellow are over";
    EXPECT_TRUE(north->yellow());
    Frames(1);
    EXPECT_FALSE(first->play);
    EXPECT_TRUE(second->play);
    Frames(2);
    EXPECT_TRUE(north->red);
    EXPECT_TRUE(east->green);
}

TEST_F(JunctionControl, TheTurnWaitsForTheLastVehicleToClearTheJunction) {
    SceneObject& car = Passer({0, 0, 5});
    north->lastVehicle = car;
    // This is 4 s after the turn began: 1 s past green and yellow, yet well within the further 4 s
    // that the controller may wait.
    Frames(3 * 64 + 64);
    EXPECT_TRUE(first->play) << "a vehicle that just passed is still in the junction";
    car.transform().SetPosition({0, 0, 80});
    Frames(3);
    EXPECT_FALSE(first->play);
    EXPECT_TRUE(second->play);
}

TEST_F(JunctionControl, AStreamOfLateVehiclesCannotHoldTheTurnForEver) {
    SceneObject& car = Passer({0, 0, 5});
    north->lastVehicle = car;
    // Green and yellow take 192 frames and the longest wait 256, together 448. The first check is
    // made at frame 446 and the second at 448.
    Frames(3 * 64 + 4 * 64 - 2);
    EXPECT_TRUE(first->play) << "just before the longest wait";
    Frames(2);
    EXPECT_TRUE(second->play);
}

} // namespace
} // namespace kerbside::test
