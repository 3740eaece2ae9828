/*
 * Sets a car's values by hand and checks what the engine sound component does to its AudioSource:
 * clip, pitch, blend, reverb and whether it plays. A stub on the same object supplies both
 * interfaces the component looks up, so a test writes its fields, runs one physics step and reads
 * the source. Clip choice depends on the stub's throttle, while the wheel spin rule depends on the
 * pedal in the global Input, so the two are set separately.
 */
#include "car/EngineSound.hpp"

#include <gtest/gtest.h>

#include <string>

#include "car/Gearbox.hpp"
#include "car/VehicleController.hpp"
#include "car/VehicleWorld.hpp"
#include "core/AudioSource.hpp"
#include "core/Input.hpp"

namespace kerbside {
namespace {

using test::VehicleTest;
using test::VehicleWorld;

// A car whose controller and gearbox values a test sets by hand.
class DialledCar : public Component, public VehicleController, public Gearbox {
  public:
    float wheels = 0, kmh = 0, throttle = 0, rpm = 0, slip = 0, limit = 0.4f;
    // The tank counts only when fuel use is on, so dry has no effect while fuel is false.
    bool neutral = false, fuel = false, dry = false;

    // The getters return the fields directly, so a changed value is seen at the component's next
    // read.
    float wheelRpm() const override { return wheels; }
    float speed() const override { return kmh; }
    float throttleInput() const override { return throttle; }
    bool isNeutral() const override { return neutral; }
    bool usesFuel() const override { return fuel; }
    bool isTankEmpty() const override { return dry; }
    float engineRpm() const override { return rpm; }
    float forwardSlip() const override { return slip; }
    float wheelSlipLimit() const override { return limit; }
};

class EngineSoundTest : public VehicleTest {
  protected:
    void SetUp() override {
        VehicleTest::SetUp();
        SceneObject& object = world.engine.CreateObject("Car");
        source = &object.AddComponent<AudioSource>();
        car = &object.AddComponent<DialledCar>();
        audio = &object.AddComponent<EngineSound>();
        // Each clip gets a different name so that a test can tell which one was chosen.
        audio->enginesound = "engine";
        audio->acceleratehigh = "high";
        audio->acceleratelow = "low";
        audio->deccelarate = "decel";
        audio->idle = "idle";
    }
    // One physics step of the engine sound.
    void Step() { world.Steps(1); }

    VehicleWorld world;
    AudioSource* source = nullptr;
    DialledCar* car = nullptr;
    EngineSound* audio = nullptr;
};

TEST_F(EngineSoundTest, StartUpFindsItsPartsAndLoopsTheSource) {
    Step();
    EXPECT_EQ(audio->audiosource.get(), source);
    // Both checks compare with the same object, each through a different base class, so the raw
    // addresses may differ although the car is one.
    EXPECT_EQ(audio->vehiclecontroller.get(), car);
    EXPECT_EQ(audio->gearshift.get(), car);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->isPlaying());
}

struct ClipCase {
    const char* name;
    EngineSound::SoundType type;
    bool neutral;
    float throttle, kmh, rpm;
    const char* clip;
};

class ClipChoiceTest : public EngineSoundTest, public testing::WithParamInterface<ClipCase> {};

TEST_P(ClipChoiceTest, PlaysTheClipForWhatTheCarDoes) {
    const ClipCase& c = GetParam();
    audio->_soundtype = c.type;
    car->neutral = c.neutral;
    car->throttle = c.throttle;
    car->kmh = c.kmh;
    car->rpm = c.rpm;
    Step();
    EXPECT_EQ(source->clip, c.clip);
    EXPECT_TRUE(source->isPlaying());
}

using T = EngineSound::SoundType;
// The advanced rows pin the boundaries. In gear, a throttle beyond 0.15 in either direction plays
// the high clip; at or below that, speeds up to 5 play the low clip and faster ones the
// deceleration clip. In neutral the idle clip needs no throttle and at most 0.5 revs, and even a
// throttle of 0.01 selects the high clip.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipChoiceTest,
    testing::Values(ClipCase{"SimpleAlwaysTheEngine", T::simple, false, 1, 80, 5000, "engine"},
                    ClipCase{"SimpleInNeutralToo", T::simple, true, 0, 0, 0, "engine"},
                    ClipCase{"ThrottleOn", T::Advanced, false, 0.6f, 30, 3000, "high"},
                    ClipCase{"ThrottleBackwards", T::Advanced, false, -0.6f, 10, 3000, "high"},
                    ClipCase{"JustAboveTheThreshold", T::Advanced, false, 0.16f, 30, 3000, "high"},
                    ClipCase{"AtTheThresholdSlow", T::Advanced, false, 0.15f, 3, 2000, "low"},
                    ClipCase{"AtTheThresholdFast", T::Advanced, false, 0.15f, 40, 2000, "decel"},
                    ClipCase{"OffTheThrottleAtFive", T::Advanced, false, 0, 5, 1500, "low"},
                    ClipCase{"OffTheThrottleAboveFive", T::Advanced, false, 0, 5.01f, 1500, "decel"},
                    ClipCase{"NeutralIdling", T::Advanced, true, 0, 0, 0.5f, "idle"},
                    ClipCase{"NeutralRevving", T::Advanced, true, 0, 0, 0.6f, "high"},
                    ClipCase{"NeutralWithThrottle", T::Advanced, true, 0.01f, 0, 0, "high"}),
    [](const testing::TestParamInfo<ClipCase>& testCase) { return testCase.param.name; });

struct PitchCase {
    const char* name;
    float multiplier, rpm;
    float expected;
};

class PitchTest : public EngineSoundTest, public testing::WithParamInterface<PitchCase> {};

TEST_P(PitchTest, FollowsTheEngineRevs) {
    const PitchCase& c = GetParam();
    audio->PitchMultiplier = c.multiplier;
    car->rpm = c.rpm;
    Step();
    EXPECT_FLOAT_EQ(source->pitch, c.expected);
    EXPECT_FLOAT_EQ(source->spatialBlend, 0.173f);
    EXPECT_FLOAT_EQ(source->reverbZoneMix, 0);
}

// The pitch is 0.5 plus the revs divided by the multiplier: 3500 / 7000 + 0.5 = 1, and with the
// default divisor 50 / 100 + 0.5 = 1 as well.
INSTANTIATE_TEST_SUITE_P(Cases, PitchTest,
                         testing::Values(PitchCase{"DefaultsAtZero", 100, 0, 0.5f},
                                         PitchCase{"AtTheTopOfTheRange", 7000, 7000, 1.5f},
                                         PitchCase{"HalfWay", 7000, 3500, 1.f},
                                         PitchCase{"DefaultDivisor", 100, 50, 1.f}),
                         [](const testing::TestParamInfo<PitchCase>& testCase) {
                             return testCase.param.name;
                         });

TEST_F(EngineSoundTest, WheelsSpinningInPlaceSetThePitchToTheSlipUntilTheInputIsLetGo) {
    audio->PitchMultiplier = 7000;
    car->rpm = 3500;
    car->wheels = 400;
    // Far from the 3500 / 7000 + 0.5 = 1 that the revs would give, so the pitch shows which rule
    // was used.
    car->slip = 2.5f;
    car->kmh = 0.1f;
    Input::drive().SetPedal(1);
    Step();
    EXPECT_FLOAT_EQ(source->pitch, 2.5f);
    // Only the pedal changes here; the wheels, slip and speed still describe a spin, so the input
    // alone must end it.
    Input::drive().SetPedal(0);
    Step();
    EXPECT_FLOAT_EQ(source->pitch, 1.f);
}

struct SpinCase {
    const char* name;
    float wheels, slip, kmh, vertical;
    bool spinPitch;
};

TEST_F(EngineSoundTest, WheelSpinNeedsEveryConditionAtOnce) {
    // The first two rows meet every condition and each later row breaks just one. Slip has to
    // exceed 0.5 in size with the limit left at 0.4, and speed has to stay below 0.3. Backwards
    // slip keeps its sign, so the pitch becomes -0.51.
    const SpinCase cases[] = {
        {"all", 100, 0.51f, 0.29f, 1, true},    {"backwards slip", 100, -0.51f, 0.29f, -1, true},
        {"wheels still", 0, 0.9f, 0, 1, false}, {"within the limit", 100, 0.5f, 0, 1, false},
        {"rolling", 100, 0.9f, 0.3f, 1, false}, {"no input", 100, 0.9f, 0, 0, false},
    };
    // Makes the ordinary pitch 500 / 1000 + 0.5 = 1, which is the value expected in every row
    // without spin.
    audio->PitchMultiplier = 1000;
    car->rpm = 500;
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same car serves all rows, so each one sets every input afresh and nothing carries
        // over.
        car->wheels = c.wheels;
        car->slip = c.slip;
        car->kmh = c.kmh;
        Input::drive().SetPedal(c.vertical);
        Step();
        EXPECT_FLOAT_EQ(source->pitch, c.spinPitch ? c.slip : 1.f);
    }
}

TEST_F(EngineSoundTest, ADryTankKeepsTheEngineSilentAndRefuellingStartsItAgain) {
    car->fuel = true;
    car->dry = true;
    // Several steps, because a source that was stopped once and then restarted on a later step
    // would slip past a single check.
    for (int i = 0; i < 5; ++i) {
        Step();
        EXPECT_FALSE(source->isPlaying());
    }
    car->dry = false;
    Step();
    EXPECT_TRUE(source->isPlaying());
    // A car without fuel use ignores the tank.
    car->fuel = false;
    car->dry = true;
    Step();
    EXPECT_TRUE(source->isPlaying());
}

// Values other than the defaults, so the match cannot come from the component's initial settings.
TEST_F(EngineSoundTest, SettingsReachTheSource) {
    audio->spatialblend = 0.9f;
    audio->reverb = 0.3f;
    Step();
    EXPECT_FLOAT_EQ(source->spatialBlend, 0.9f);
    EXPECT_FLOAT_EQ(source->reverbZoneMix, 0.3f);
}

// No world is needed, as only the initial field values are read.
TEST(EngineSoundDefaults, AreTheDocumentedOnes) {
    EngineSound audio;
    EXPECT_EQ(audio.PitchModifier, 0.5f);
    EXPECT_EQ(audio.PitchMultiplier, 100);
    EXPECT_EQ(audio.VolumeMultiplier, 100);
    EXPECT_EQ(audio.StartVolume, 0.6f);
    EXPECT_EQ(audio.reverb, 0);
    EXPECT_EQ(audio.spatialblend, 0.173f);
    EXPECT_EQ(audio._soundtype, EngineSound::SoundType::simple);
    EXPECT_EQ(static_cast<int>(EngineSound::SoundType::Advanced), 1);
}

TEST_F(EngineSoundTest, WithoutACarItStaysQuiet) {
    Object::Destroy(car);
    // Lets the removal finish before the physics step, so the sound component has no car to read
    // from.
    world.Frame();
    Step();
    EXPECT_FALSE(source->isPlaying());
}

} // namespace
} // namespace kerbside
