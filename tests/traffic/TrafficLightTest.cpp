/*
 * Checks a single TrafficLight without any group or junction around it. The tests write its public
 * fields, run whole frames and read back which colour it shows, so a result depends on the exact
 * number of frames run since the last change.
 */
#include "traffic/TrafficLight.hpp"

#include "core/Engine.hpp"
#include "core/Transform.hpp"

#include <gtest/gtest.h>

#include <string>

namespace kerbside {
namespace {

// Frames of exactly 1/64 s, so the times below fall on whole frames.
constexpr double kFrame = 1.0 / 64;
constexpr int kFramesPerSecond = 64;

class TrafficLightTest : public testing::Test {
  protected:
    // Must stay declared before the light, because members are initialised in this order and the
    // light is created in the engine.
    Engine engine;
    TrafficLight& light = engine.CreateObject("Light").AddComponent<TrafficLight>();

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine.Frame(kFrame);
    }
    // Yellow has no flag of its own here: it is what remains when neither red nor green is set.
    std::string Shows() const { return light.red ? "red" : light.green ? "green" : "yellow"; }
};

// The green time counts from the frame the light may first simulate, however many frames follow.
TEST_F(TrafficLightTest, GreenLastsItsTimeFromTheTurnsStartThenYellowUntilTheTurnEnds) {
    Frames(1);
    EXPECT_EQ(Shows(), "red");
    light.slowdowntime = 3;
    light.simulate = true;
    const struct {
        int framesSinceStart;
        const char* shows;
    } cases[] = {
        {1, "green"},
        {kFramesPerSecond, "green"},
        {3 * kFramesPerSecond, "green"},
        {3 * kFramesPerSecond + 1, "yellow"},
        {10 * kFramesPerSecond, "yellow"},
    };
    // The frame numbers in the table count from the start of the turn, so only the difference to
    // the previous row is run and the rows must ascend. From row 192 to row 193 that is a single
    // frame, the one that turns the light yellow.
    int ran = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.framesSinceStart) + " of the turn");
        Frames(c.framesSinceStart - ran);
        ran = c.framesSinceStart;
        EXPECT_EQ(Shows(), c.shows);
    }
    light.simulate = false;
    Frames(1);
    EXPECT_EQ(Shows(), "red");
    light.simulate = true;
    Frames(1);
    EXPECT_EQ(Shows(), "green") << "a new turn starts its green time again";
}

TEST_F(TrafficLightTest, TheLastVehicleIsForgottenOnlyOnceFartherThanItsDistance) {
    SceneObject& car = engine.CreateObject("Car");
    light.lastVehicle = Ref<SceneObject>(&car);
    light.addtoarray = true;
    // Exactly at the clearance distance the vehicle still counts as near, so the comparison has to
    // be strict.
    car.transform().SetPosition({0, 0, light.lastVehicleClearance});
    Frames(2);
    EXPECT_TRUE(light.lastVehicle) << "still at the junction's edge";
    EXPECT_TRUE(light.addtoarray);
    car.transform().SetPosition({0, 0, light.lastVehicleClearance + 0.5f});
    Frames(1);
    EXPECT_FALSE(light.lastVehicle);
    EXPECT_FALSE(light.addtoarray);
}

} // namespace
} // namespace kerbside
