/*
 * Drives the player's car over flat ground and checks its speed, steering, gearbox, fuel, nitro,
 * control types and hooks. A test writes the shared Input state or holds an on-screen widget,
 * steps the engine by whole frames and reads the result from the car, its wheels or its rigid
 * body. Input and the settings store outlive a single world, so the fixture resets both around
 * each test, and loops that build one world per case reset Input themselves. Many expectations are
 * ranges, or relate to the car's own limits, so that tuning the car does not break them
 * needlessly.
 */
#include "car/PlayerCar.hpp"

#include "core/AudioSource.hpp"
#include "core/Button.hpp"
#include "core/Dropdown.hpp"
#include "core/Engine.hpp"
#include "core/Input.hpp"
#include "core/Mathf.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Slider.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/WheelCollider.hpp"
#include "scenes/PlayerCarBuilder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kerbside {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kFramesPerSecond = 60;
// The top-speed limit may be passed by this much between the car's checks.
constexpr float kTopSpeedToleranceKmh = 0.5f;
constexpr float kTileSize = 500;

// A flat ground with the player's car standing on it at the origin, facing +z.
class CarWorld {
  public:
    // With settle false no frame has run yet, so a test can still install hooks that must be in
    // place before the car starts.
    explicit CarWorld(bool settle = true) {
        Physics::Install(engine);
        // Tiles, not one huge box: wheel rays miss boxes more than about a kilometre across.
        for (int x = -1; x <= 1; ++x) {
            // The tiles reach from z = -750 to z = 4250, because cars drive towards +z: 60 seconds
            // at 50 m/s take 3000 m. A box 1 high centred at y = -0.5 puts the surface at y = 0.
            for (int z = -1; z <= 8; ++z) {
                SceneObject& tile = engine.CreateObject("Ground");
                tile.isStatic = true;
                tile.transform().SetPosition({x * kTileSize, -0.5f, z * kTileSize});
                tile.AddComponent<BoxCollider>().size = {kTileSize, 1, kTileSize};
            }
        }
        parts = PlayerCarBuilder::Build(engine, {0, 0, 0}, 0);
        // Let the wheels land and the suspension come to rest.
        if (settle)
            Run(1.5);
    }

    PlayerCar& car() { return *parts.car; }
    Rigidbody& body() { return *parts.rigidbody; }
    WheelCollider& wheel(int index) { return *parts.wheels[index]; }

    void Frame() { engine.Frame(kFrameSeconds); }
    // Time is cut into whole frames: 1.5 s is 90 frames and 0.05 s is 3. Rounding keeps a product
    // that lands just below a whole number from losing a frame.
    void Run(double seconds) {
        for (long i = 0; i < std::lround(seconds * kFramesPerSecond); ++i)
            Frame();
    }
    // Runs frames until `done` holds and returns the simulated seconds it took, or -1 if it did
    // not happen within maxSeconds.
    double RunUntil(const std::function<bool()>& done, double maxSeconds) {
        // The condition is tested after each frame, so success returns at least 1/60 s and a
        // result above zero means it happened. A condition that keeps returning false makes this a
        // plain run with a callback after each frame, which several tests use to sample peaks.
        for (long i = 1; i <= std::lround(maxSeconds * kFramesPerSecond); ++i) {
            Frame();
            if (done())
                return i * kFrameSeconds;
        }
        return -1;
    }
    // The pedal stays fully down on return, so a test that wants to coast, brake or hold its speed
    // must set it again. The car may be slightly over the speed asked for, by what it gains in one
    // frame.
    double AccelerateTo(float kmh, double maxSeconds = 30) {
        Input::drive().SetPedal(1);
        return RunUntil([&] { return car().forwardSpeed() >= kmh; }, maxSeconds);
    }

    // Declared before the parts so that it is destroyed after them.
    Engine engine;
    PlayerCarParts parts;
};

class PlayerCarTest : public ::testing::Test {
  protected:
    // A store of its own: the car remembers its control type there.
    void SetUp() override {
        Input::Reset();
        // This has to happen before a test builds its world, or the car would use whatever store
        // was installed before and could pick up a control type chosen elsewhere.
        SettingsStore::Install(&store);
    }
    void TearDown() override {
        Input::Reset();
        // The installed pointer refers to a member of this fixture, so it is withdrawn before that
        // member is destroyed. The worlds are local to the test bodies and are gone by now.
        SettingsStore::Install(nullptr);
    }
    MemorySettingsStore store;
};

// Zero is along +z and positive is towards +x, the car's right: a forward of (0.5, 0, 0.87) gives
// 30. The value wraps at 180 degrees, so a longer turn would change sign.
float HeadingDegrees(const CarWorld& world) {
    Vector3 forward = world.parts.root->transform().forward();
    return std::atan2(forward.x, forward.z) * 180 / 3.14159265f;
}

// ---------------------------------------------------------------- standing

TEST_F(PlayerCarTest, StandsStillOnItsWheelsInNeutralAtIdle) {
    CarWorld world;
    Vector3 rested = world.body().position();
    world.Run(2);
    EXPECT_LT(Vector3::Distance(world.body().position(), rested), 0.02f);
    EXPECT_LT(world.car().speed(), 0.2f);
    EXPECT_TRUE(world.car().isNeutral());
    EXPECT_NEAR(world.car().engineRpm(), world.car().minRPM, 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(world.wheel(i).isGrounded());
    }
    // The body rides on its suspension, not on its collider.
    EXPECT_GT(world.parts.root->transform().up().y, 0.999f);
}

TEST_F(PlayerCarTest, WheelMeshesFollowTheirWheels) {
    CarWorld world;
    Input::drive().SetPedal(1);
    Input::drive().steer = 0.5f;
    // Three seconds of throttle and steering make the wheels roll, turn and move on their springs,
    // so a mesh that copied only part of the pose would differ.
    world.Run(3);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Vector3 position;
        Quaternion rotation;
        world.wheel(i).GetWorldPose(position, rotation);
        Transform& mesh = world.car().wheelMeshes[i]->transform();
        EXPECT_LT(Vector3::Distance(mesh.position(), position), 1e-4f);
        EXPECT_LT(Quaternion::Angle(mesh.rotation(), rotation), 0.2f);
    }
}

// ---------------------------------------------------------------- speed

TEST_F(PlayerCarTest, AcceleratesBrisklyAndHoldsItsTopSpeed) {
    CarWorld world;
    PlayerCar& car = world.car();
    double toFifty = world.AccelerateTo(50);
    ASSERT_GT(toFifty, 0) << "never reached 50 km/h";
    // A city taxi a new player can place at a kerb: brisk, but not a rocket, and no faster than
    // the streets allow before the power levels make it so.
    EXPECT_GT(toFifty, 3.5);
    EXPECT_LT(toFifty, 7);
    EXPECT_GE(car.maxspeed, 60);
    EXPECT_LE(car.maxspeed, 80);

    // The peak is sampled on every frame, since the final speed alone would hide a brief overshoot
    // of the limit.
    float fastest = 0;
    for (int i = 0; i < 20 * kFramesPerSecond; ++i) {
        world.Frame();
        fastest = std::max(fastest, car.forwardSpeed());
    }
    EXPECT_LE(fastest, car.maxspeed + kTopSpeedToleranceKmh);
    EXPECT_GT(car.forwardSpeed(), car.maxspeed - 3) << "settles just under its top speed";
}

TEST_F(PlayerCarTest, PowerLevelsRaiseTopSpeedAndAcceleration) {
    struct Case {
        const char* name;
        float extraSpeed, extraTorque;
    };
    // One level is worth 10 km/h and 50 units of torque, as in GainPowerLevels: five levels give
    // 50 and 250, eleven give 110 and 550. The rows must stay in rising order, because each is
    // compared with the one before.
    const Case cases[] = {{"base car", 0, 0}, {"five levels", 50, 250}, {"eleven levels", 110, 550}};
    double previousTo60 = 1e9;
    float previousTop = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the full pedal of the previous case would still be down while the new car
        // settles.
        Input::Reset();
        CarWorld world;
        PlayerCar& car = world.car();
        car.maxspeed += c.extraSpeed;
        car.maxEngineTorque += c.extraTorque;
        double to60 = world.AccelerateTo(60);
        ASSERT_GT(to60, 0);
        EXPECT_LT(to60, previousTo60);
        float fastest = 0;
        // The callback never reports success, so the car runs the whole 40 seconds while its peak
        // speed is recorded; the returned -1 is of no interest.
        world.RunUntil(
            [&] {
                fastest = std::max(fastest, car.forwardSpeed());
                return false;
            },
            40);
        EXPECT_LE(fastest, car.maxspeed + kTopSpeedToleranceKmh);
        EXPECT_GT(fastest, car.maxspeed - 3);
        EXPECT_GT(fastest, previousTop + 10);
        previousTo60 = to60;
        previousTop = fastest;
    }
}

TEST_F(PlayerCarTest, BrakesToAStopThenHolds) {
    CarWorld world;
    ASSERT_GT(world.AccelerateTo(60), 0);
    float startZ = world.body().position().z;
    Input::drive().SetPedal(-1);
    // The run ends as soon as the car is below 1 km/h, because a brake held on at a standstill
    // would put it into reverse.
    double stopSeconds = world.RunUntil([&] { return world.car().forwardSpeed() < 1; }, 6);
    ASSERT_GT(stopSeconds, 0) << "never stopped";
    // 60 km/h is 16.7 m/s, so stopping within 3.5 s takes about 4.8 m/s² on average, and stopping
    // within 30 m about 4.6.
    EXPECT_LT(stopSeconds, 3.5);
    // From 60 km/h the stop takes well under a city block.
    EXPECT_LT(world.body().position().z - startZ, 30);
    // Letting go at a standstill leaves it standing in neutral.
    Input::drive().SetPedal(0);
    world.Run(2);
    EXPECT_LT(world.car().speed(), 0.5f);
    EXPECT_TRUE(world.car().isNeutral());
}

TEST_F(PlayerCarTest, BrakeHeldAtAStandstillBacksUpWithinTheReverseLimit) {
    CarWorld world;
    PlayerCar& car = world.car();
    float startZ = world.body().position().z;
    Input::drive().SetPedal(-1);
    world.Run(1);
    EXPECT_TRUE(car.isReversing());
    EXPECT_LT(car.forwardSpeed(), -3);
    float fastestBack = 0;
    for (int i = 0; i < 8 * kFramesPerSecond; ++i) {
        world.Frame();
        fastestBack = std::min(fastestBack, car.forwardSpeed());
    }
    EXPECT_LT(world.body().position().z, startZ - 10);
    // Backward speeds are negative, so the limits swap sides. With a reverse limit of 20 the
    // fastest frame would have to lie from -20.5 up to just below -17.
    EXPECT_GE(fastestBack, -car.maxReverseSpeed - kTopSpeedToleranceKmh);
    EXPECT_LT(fastestBack, -car.maxReverseSpeed + 3);

    // Gas while backing up brakes first, then drives forward.
    Input::drive().SetPedal(1);
    // Eight seconds cover both halves of the manoeuvre, losing the backward speed and then passing
    // 5 km/h forwards.
    ASSERT_GT(world.RunUntil([&] { return car.forwardSpeed() > 5; }, 8), 0);
    EXPECT_GE(car.gear(), 1);
}

// ---------------------------------------------------------------- steering

TEST_F(PlayerCarTest, PositiveHorizontalSteersRightNegativeLeft) {
    const float inputs[] = {1, -1};
    // Multiplying each result by the input folds both directions into one check: a heading of -30
    // for input -1 counts as 30, while a car turning the wrong way gives a negative number.
    for (float horizontal : inputs) {
        SCOPED_TRACE(horizontal);
        Input::Reset();
        CarWorld world;
        ASSERT_GT(world.AccelerateTo(30), 0);
        Input::drive().SetPedal(0.3f);
        Input::drive().steer = horizontal;
        world.Run(1.5);
        // x is to the right of a body facing +z.
        EXPECT_GT(HeadingDegrees(world) * horizontal, 20);
        EXPECT_GT(world.body().position().x * horizontal, 1);
        EXPECT_GT(world.wheel(PlayerCar::FrontLeft).steerAngle * horizontal, 0);
        EXPECT_EQ(world.wheel(PlayerCar::RearLeft).steerAngle, 0);
    }
}

// A car a few power levels up, so that it reaches the speeds where the lock is smallest.
void GainPowerLevels(PlayerCar& car, int levels) {
    car.maxspeed += 10.f * static_cast<float>(levels);
    car.maxEngineTorque += 50.f * static_cast<float>(levels);
}

TEST_F(PlayerCarTest, SteeringLockShrinksWithSpeed) {
    CarWorld world;
    PlayerCar& car = world.car();
    // Four levels raise the top speed by 40 km/h. The base car has at least 60, so the 90 km/h
    // needed below is within reach.
    GainPowerLevels(car, 4);
    Input::drive().steer = 1;
    world.Run(0.5);
    float standingLock = world.wheel(PlayerCar::FrontRight).steerAngle;
    EXPECT_NEAR(standingLock, car.maxSteerAngle, 0.5f);

    // The wheel is centred first so that the car gains its speed in a straight line, not in a
    // circle at full lock.
    Input::drive().steer = 0;
    ASSERT_GT(world.AccelerateTo(90), 0);
    Input::drive().steer = 1;
    world.Run(0.4);
    float fastLock = world.wheel(PlayerCar::FrontRight).steerAngle;
    EXPECT_GT(fastLock, car.highSpeedSteerAngle - 0.5f);
    EXPECT_LT(fastLock, standingLock * 0.6f);
    // The limit is read at the same moment as the angle, because it depends on the current speed.
    EXPECT_NEAR(fastLock, car.steerLimit(), 1.5f);
}

TEST_F(PlayerCarTest, HandbrakeLocksTheRearWheelsAndSlowsTheCar) {
    auto speedAfterCoasting = [](bool handbrake) {
        Input::Reset();
        CarWorld world;
        // A fatal assertion returns without a value, which a lambda returning a speed cannot do,
        // so this check is a non-fatal one.
        EXPECT_GT(world.AccelerateTo(50), 0);
        Input::drive().SetPedal(0);
        Input::drive().handbrake = handbrake;
        world.Run(1.5);
        const PlayerCar& car = world.car();
        for (int rear : {PlayerCar::RearLeft, PlayerCar::RearRight}) {
            // With the pedal released the rear wheels get no drive in either run; what differs is
            // the brake torque.
            EXPECT_EQ(world.wheel(rear).motorTorque, 0);
            if (handbrake) {
                EXPECT_EQ(world.wheel(rear).brakeTorque, car.handbrakeTorque);
            }
        }
        EXPECT_EQ(car.handbrakeInput(), handbrake);
        return car.forwardSpeed();
    };
    float coasting = speedAfterCoasting(false);
    float handbraked = speedAfterCoasting(true);
    EXPECT_GT(coasting, 40);
    // Both runs lose speed to drag, so the handbrake is judged by what it takes off beyond plain
    // coasting.
    EXPECT_LT(handbraked, coasting - 15);
}

// ---------------------------------------------------------------- on/off steering (keys, d-pad, arrows)

// Holds the keyboard's steering as the window writes it: both the key axis and "Horizontal".
void HoldSteerKeys(float direction) {
    // Both values matter: steer set without steerKeys is treated like a stick and skips the
    // easing, as the stick test below relies on.
    Input::drive().steerKeys = direction;
    Input::drive().steer = direction;
}

// Keeps the car near a speed with the gas pedal, as a driver does through a lane change.
void HoldSpeed(CarWorld& world, float kmh) {
    // At the target speed this gives 0.2 gas. It reaches full gas about 5.3 km/h below the target
    // and none about 1.3 km/h above it. It does not brake, so a car that is too fast only coasts
    // down.
    Input::drive().SetPedal(Mathf::Clamp01((kmh - world.car().forwardSpeed()) * 0.15f + 0.2f));
}

struct RampCase {
    float kmh;
    double minSeconds, maxSeconds; // from straight to the lock the speed allows
};

// Keys reach the lock a tap asks for at once, at every speed, so a short tap already steers; the
// lock itself shrinks with speed.
TEST_F(PlayerCarTest, KeysBringTheWheelsQuicklyToATapLockThatShrinksWithSpeed) {
    // The speeds must rise from row to row, since each lock is compared with the previous one. The
    // lower time bound of 0.1 s, or 6 frames, rules out a jump straight to the lock and also
    // catches the -1 of a lock not reached.
    const RampCase cases[] = {{0, 0.1, 0.25}, {6, 0.1, 0.25}, {30, 0.1, 0.25}, {60, 0.1, 0.25}};
    float previousLock = 1e9f;
    for (const RampCase& c : cases) {
        SCOPED_TRACE(c.kmh);
        Input::Reset();
        CarWorld world;
        PlayerCar& car = world.car();
        if (c.kmh > 0) {
            ASSERT_GT(world.AccelerateTo(c.kmh), 0);
        }
        Input::drive().SetPedal(0);
        HoldSteerKeys(1);
        double seconds = world.RunUntil(
            [&] {
                // At a target of zero HoldSpeed would still give 0.2 gas and set the standing car
                // moving.
                if (c.kmh > 0)
                    HoldSpeed(world, c.kmh);
                // The tap limit is read anew each frame because it moves with the speed; 97
                // percent of it counts as arrived.
                return car.currentSteerAngle() >= 0.97f * car.digitalTapLimit();
            },
            3);
        float lock = car.currentSteerAngle();
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        EXPECT_LE(lock, previousLock + 0.01f) << "no more lock at a higher speed";
        EXPECT_GT(lock, 2.f);
        previousLock = lock;
    }
    // After the loop this holds the lock of the last row, the one at 60 km/h.
    EXPECT_LT(previousLock, 8.f) << "at 60 km/h a tap gives a small lock";
}

TEST_F(PlayerCarTest, LettingGoOfTheKeysCentresTheWheelsQuickly) {
    const float speeds[] = {0, 40};
    for (float kmh : speeds) {
        SCOPED_TRACE(kmh);
        Input::Reset();
        CarWorld world;
        PlayerCar& car = world.car();
        if (kmh > 0) {
            ASSERT_GT(world.AccelerateTo(kmh), 0);
        }
        HoldSteerKeys(-1);
        // This is long enough for the lock to build up, so that the return to centre has some way
        // to go.
        world.Run(1.2);
        ASSERT_LT(car.currentSteerAngle(), -2.f);
        HoldSteerKeys(0);
        double seconds = world.RunUntil([&] { return std::fabs(car.currentSteerAngle()) < 0.3f; }, 2);
        // A timeout returns -1, which would pass the upper bound alone, so the lower bound is
        // needed too.
        EXPECT_GT(seconds, 0);
        EXPECT_LE(seconds, 0.3);
    }
}

TEST_F(PlayerCarTest, TheOnScreenArrowsEaseInLikeTheKeys) {
    CarWorld world;
    PlayerCar& car = world.car();
    car.SetControlType(MobileControlType::Buttons);
    Input::SetTouchInUse(true); // the on-screen controls are drawn only for touch
    car.controls.rightButton->held = true;
    // Three frames in, the angle must have left zero but still be short of 60 percent of the
    // limit, which shows an easing rather than a jump. By 0.8 s in all it has to be at the limit.
    world.Run(0.05);
    EXPECT_GT(car.currentSteerAngle(), 1.f);
    EXPECT_LT(car.currentSteerAngle(), 0.6f * car.digitalSteerLimit());
    world.Run(0.75);
    EXPECT_GT(car.currentSteerAngle(), 0.97f * car.digitalSteerLimit());
}

TEST_F(PlayerCarTest, TheStickAndTheAutopilotSteerDirectlyWithoutTheEasing) {
    CarWorld world;
    PlayerCar& car = world.car();
    ASSERT_GT(world.AccelerateTo(30), 0);
    // Only steer is set, not steerKeys, so this stands for an analogue source. It must reach the
    // full limit for the speed, which is more than 5 degrees beyond what the keys are allowed.
    Input::drive().steer = 1;
    world.Run(0.3);
    EXPECT_NEAR(car.currentSteerAngle(), car.steerLimit(), 0.5f);
    EXPECT_GT(car.currentSteerAngle(), car.digitalSteerLimit() + 5);
}

struct TapCase {
    float kmh;
    float direction;
    double seconds;               // the key is held this long
    float minHeading, maxHeading; // degrees the car has turned once it is let go
};

// A tap of a steering key at town speeds turns the car by a few degrees and a longer one moves it
// over a lane, and either leaves it driving on straight, never sliding: the angle between its
// path and its nose stays small, and it keeps the heading the tap gave it.
TEST_F(PlayerCarTest, ATapOfTheKeysAtTownSpeedsTurnsAFewDegreesOrChangesLanesWithoutASpin) {
    // The same tap turns the car less at a higher speed because the lock is smaller there: 0.3 s
    // gives 4 to 12 degrees at 30 km/h but 2.5 to 8 at 50. A tap of 0.3 s is 18 frames and one of
    // 0.4 s is 24.
    const TapCase cases[] = {{40, 1, 0.3, 3, 9},     {40, -1, 0.3, 3, 9}, {30, 1, 0.3, 4, 12},
                             {50, -1, 0.3, 2.5f, 8}, {30, 1, 0.4, 8, 25}, {50, 1, 0.4, 6, 20},
                             {30, -1, 0.4, 8, 25},   {50, -1, 0.4, 6, 20}};
    for (const TapCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.kmh << " km/h, direction " << c.direction << ", " << c.seconds << " s");
        Input::Reset();
        CarWorld world;
        PlayerCar& car = world.car();
        ASSERT_GT(world.AccelerateTo(c.kmh), 0);
        float maxSlip = 0;
        // Called after each frame, this both steadies the speed and records the largest angle
        // between path and nose. It returns false so that RunUntil goes on for the full time.
        auto watch = [&] {
            HoldSpeed(world, c.kmh);
            Vector3 v = world.body().velocity();
            v.y = 0;
            Vector3 forward = world.parts.root->transform().forward();
            forward.y = 0;
            // Close to a standstill the direction of the velocity means little, so slip is
            // measured only above 3 m/s, about 11 km/h.
            if (v.magnitude() > 3) {
                float cosine = Vector3::Dot(v.normalized(), forward.normalized());
                // Rounding can push the dot product of two unit vectors just past 1, where acos
                // gives NaN, and std::max would then drop that sample silently. The factor turns
                // radians into degrees.
                maxSlip = std::max(maxSlip, std::acos(Mathf::Clamp(cosine, -1.f, 1.f)) * 57.2958f);
            }
            return false;
        };
        HoldSteerKeys(c.direction);
        world.RunUntil(watch, c.seconds);
        HoldSteerKeys(0);
        world.RunUntil(watch, 0.5);
        // Half a second after release the wheels are straight again, so this is the heading the
        // tap gave. The check after one more second allows it to drift by 1.5 degrees at most.
        float heading = HeadingDegrees(world) * c.direction;
        world.RunUntil(watch, 1.0);
        EXPECT_GT(heading, c.minHeading);
        EXPECT_LT(heading, c.maxHeading);
        EXPECT_NEAR(HeadingDegrees(world) * c.direction, heading, 1.5f) << "let go, it drives on straight";
        EXPECT_LT(maxSlip, 5.f) << "the car slides";
        EXPECT_GT(car.forwardSpeed(), c.kmh * 0.7f) << "the car keeps going";
    }
}

// Held on past a tap, the keys widen the lock up to what the tyres hold, the engine stops adding
// speed and the brake helps take off what the turn cannot carry: the car swings round a corner
// under full throttle, gripping, not sliding.
TEST_F(PlayerCarTest, HeldKeysWidenTheLockToTakeACornerUnderThrottle) {
    for (float direction : {1.f, -1.f}) {
        SCOPED_TRACE(direction);
        Input::Reset();
        CarWorld world;
        PlayerCar& car = world.car();
        ASSERT_GT(world.AccelerateTo(40), 0);
        // The pedal is still fully down from AccelerateTo and nothing here eases it, so any loss
        // of speed in the turn is the car's own doing.
        HoldSteerKeys(direction);
        world.Run(0.25);
        // After 15 frames the lock should still be the one for a tap. It is kept as the base for
        // the later check that holding on widens it by at least 40 percent.
        const float tapLock = std::fabs(car.currentSteerAngle());
        EXPECT_NEAR(tapLock, car.digitalTapLimit(), 1.5f) << "through a tap the lock is the tap's";
        float fastestTurn = 0, maxSlip = 0, fastest = 0;
        world.RunUntil(
            [&] {
                Vector3 v = world.body().velocity();
                v.y = 0;
                // Yaw rate times ground speed is the sideways acceleration: turning at 1 rad/s
                // while moving at 8 m/s gives 8 m/s².
                fastestTurn =
                    std::max(fastestTurn, std::fabs(world.body().angularVelocity().y) * v.magnitude());
                fastest = std::max(fastest, car.forwardSpeed());
                Vector3 forward = world.parts.root->transform().forward();
                forward.y = 0;
                if (v.magnitude() > 3) {
                    float cosine = Vector3::Dot(v.normalized(), forward.normalized());
                    maxSlip = std::max(maxSlip, std::acos(Mathf::Clamp(cosine, -1.f, 1.f)) * 57.2958f);
                }
                return false;
            },
            1.5);
        EXPECT_GT(std::fabs(car.currentSteerAngle()), tapLock * 1.4f) << "holding on widens the lock";
        EXPECT_GT(fastestTurn, 8.f) << "sideways pull of the held keys, m/s²";
        EXPECT_LT(maxSlip, 8.f) << "the car grips round the corner";
        EXPECT_LT(fastest, 45.f) << "the throttle does not run it wide";
        EXPECT_LT(car.forwardSpeed(), 30.f) << "the brake sheds what the tight turn cannot carry";
        EXPECT_GT(car.forwardSpeed(), 15.f) << "but does not stop the car";
    }
}

struct SlowHoldCase {
    float kmh;
    double seconds;
};

// At a slow speed the keys turn the car quickly; let go, it stops turning within a few degrees,
// so a held key does not carry it on past the street it was aimed at.
TEST_F(PlayerCarTest, LetGoAfterAHeldTurnAtASlowSpeedTheCarStopsTurning) {
    const SlowHoldCase cases[] = {{15, 0.8}, {20, 0.8}, {20, 1.2}, {25, 0.8}, {25, 1.2}};
    for (const SlowHoldCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kmh << " km/h, held " << c.seconds << " s");
        Input::Reset();
        CarWorld world;
        ASSERT_GT(world.AccelerateTo(c.kmh), 0);
        // Keeps the gas near what the speed needs during and after the turn; returning false lets
        // each run last its full time.
        auto keepSpeed = [&] {
            HoldSpeed(world, c.kmh);
            return false;
        };
        HoldSteerKeys(1);
        world.RunUntil(keepSpeed, c.seconds);
        const float atRelease = HeadingDegrees(world);
        // Without this a car that hardly turned would pass the check on overswing below for the
        // wrong reason.
        ASSERT_GT(atRelease, 15.f) << "the held key turned the car";
        HoldSteerKeys(0);
        world.RunUntil(keepSpeed, 1.5);
        EXPECT_LT(HeadingDegrees(world) - atRelease, 6.f) << "it swings on past where the key was let go";
    }
}

TEST_F(PlayerCarTest, TheHandbrakeWithTheKeysStillSlidesTheCar) {
    CarWorld world;
    ASSERT_GT(world.AccelerateTo(45), 0);
    Input::drive().SetPedal(0);
    Input::drive().handbrake = true;
    HoldSteerKeys(1);
    // The peak is kept because the slide may already be over when the run ends. Here a large slip
    // angle is wanted, while the tests with keys alone keep it small.
    float maxSlip = 0;
    world.RunUntil(
        [&] {
            Vector3 v = world.body().velocity();
            v.y = 0;
            Vector3 forward = world.parts.root->transform().forward();
            if (v.magnitude() > 2)
                maxSlip = std::max(maxSlip,
                                   std::acos(Mathf::Clamp(Vector3::Dot(v.normalized(), forward), -1.f, 1.f)) *
                                       57.2958f);
            return false;
        },
        1.5);
    EXPECT_GT(maxSlip, 15.f) << "a handbrake turn slides the tail out";
    EXPECT_GT(world.car().currentSteerAngle(), world.car().digitalSteerLimit() - 0.5f);
}

// ---------------------------------------------------------------- gearbox and engine

TEST_F(PlayerCarTest, GearboxShiftsUpWithSpeedAndKeepsTheRevsInRange) {
    CarWorld world;
    PlayerCar& car = world.car();
    // The base car tops out in its lower gears; its upper ones are there for the power levels.
    GainPowerLevels(car, 4);
    Input::drive().SetPedal(1);
    int highestGear = 0;
    // Zero means that 20 km/h has not been reached yet; the first frame at or above that speed
    // stores its gear, and later frames leave it alone.
    int gearAt20 = 0;
    bool droppedAGear = false;
    for (int i = 0; i < 20 * kFramesPerSecond; ++i) {
        world.Frame();
        SCOPED_TRACE(i);
        // The comparison comes before the maximum is updated, so a single frame in a lower gear
        // than one already used is enough to set the flag.
        if (car.gear() < highestGear)
            droppedAGear = true;
        highestGear = std::max(highestGear, car.gear());
        if (!gearAt20 && car.forwardSpeed() >= 20)
            gearAt20 = car.gear();
        // These are fatal so that the first frame out of range ends the test, with its number in
        // the trace, instead of up to 1200 failures being reported.
        ASSERT_GE(car.engineRpm(), car.minRPM - 1);
        ASSERT_LE(car.engineRpm(), car.maxRPM + 1);
    }
    EXPECT_FALSE(droppedAGear) << "no shift down under full throttle on the flat";
    EXPECT_GE(gearAt20, 1);
    EXPECT_LE(gearAt20, 2);
    EXPECT_GE(highestGear, 3);
    EXPECT_GT(highestGear, gearAt20);
    EXPECT_GT(car.engineRpm(), car.downShiftRPM);
}

TEST_F(PlayerCarTest, ReportsWheelRpmAndThrottleForTheEngineSound) {
    CarWorld world;
    PlayerCar& car = world.car();
    ASSERT_GT(world.AccelerateTo(50), 0);
    Input::drive().SetPedal(0.5f);
    world.Frame();
    EXPECT_FLOAT_EQ(car.throttleInput(), 0.5f);
    EXPECT_FALSE(car.isNeutral());
    float radius = world.wheel(0).radius;
    // Speed over wheel circumference gives turns per second, and 60 of those make rpm. At 50 km/h,
    // or 13.9 m/s, a radius of 0.35 would give about 379. The 15 percent margin below leaves room
    // for tyre slip.
    float groundRpm = car.forwardSpeed() / 3.6f / (2 * 3.14159265f * radius) * 60;
    EXPECT_NEAR(car.wheelRpm(), groundRpm, groundRpm * 0.15f);
    EXPECT_LT(std::fabs(car.forwardSlip()), car.slipLimit + 0.1f) << "no wheel spin at a steady pull";
}

TEST_F(PlayerCarTest, AnEmptyTankStopsTheEngine) {
    CarWorld world;
    PlayerCar& car = world.car();
    car.useFuel = true;
    // So little fuel is left that the engine stops almost at once, before the car has gained any
    // real speed.
    car.fuel = 0.001f;
    Input::drive().SetPedal(1);
    world.Run(3);
    EXPECT_TRUE(car.isTankEmpty());
    EXPECT_LT(car.speed(), 3);
    // The pedal is still down, so the tank alone decides whether the car drives off again.
    car.Refuel();
    EXPECT_FALSE(car.isTankEmpty());
    world.Run(3);
    EXPECT_GT(car.forwardSpeed(), 20);
}

TEST_F(PlayerCarTest, NitroPickupsFillTheStoreUpToItsMaximumWithASound) {
    CarWorld world;
    PlayerCar& car = world.car();
    AudioSource& sound = *car.nitroPickupSound;
    car.maxNitro = 100;
    EXPECT_TRUE(car.TakeNitro(70, "nitro_pickup"));
    EXPECT_FLOAT_EQ(car.nitro, 70);
    EXPECT_EQ(sound.clip, "nitro_pickup");
    EXPECT_EQ(sound.playCount(), 1);
    // 70 + 70 is over the maximum of 100, so only 30 go in, yet the pickup counts as taken and
    // sounds again. The third attempt finds no room: it returns false and the play count stays at
    // 2.
    EXPECT_TRUE(car.TakeNitro(70));
    EXPECT_FLOAT_EQ(car.nitro, 100);
    EXPECT_FALSE(car.TakeNitro(10)) << "a full store leaves the pickup";
    EXPECT_EQ(sound.playCount(), 2);
}

TEST_F(PlayerCarTest, HeldNitroPullsHarderWhileTheStoreLasts) {
    // Copied out by the lambda because the car it is read from is gone once the lambda returns.
    float perSecond = 0;
    auto speedAfterTwoSeconds = [&perSecond](bool nitroHeld, float& nitroLeft) {
        Input::Reset();
        CarWorld world;
        PlayerCar& car = world.car();
        car.nitro = 100;
        Input::SetButton("Nitro", nitroHeld);
        Input::drive().SetPedal(1);
        world.Run(2);
        nitroLeft = car.nitro;
        perSecond = car.nitroPerSecond;
        return car.forwardSpeed();
    };
    float unused = 0, left = 0;
    float plain = speedAfterTwoSeconds(false, unused);
    float boosted = speedAfterTwoSeconds(true, left);
    EXPECT_FLOAT_EQ(unused, 100);
    EXPECT_GT(boosted, plain + 3);
    // Two seconds of burning are expected, give or take a tenth of a second. At 20 units a second
    // that would leave 60, within 2.
    EXPECT_NEAR(left, 100 - 2 * perSecond, perSecond * 0.1f);
}

// ---------------------------------------------------------------- control types

struct ControlCase {
    const char* name;
    MobileControlType type;
    // Runs between two frames, so what it presses or tilts is seen by the second one, after which
    // the expected values are compared.
    std::function<void(PlayerCar&)> act;
    float gas, brake, steer;
    bool handbrake;
};

void Hold(const Ref<Button>& button) {
    button->held = true;
}

// Gravity in g for a phone held up like a wheel and rolled this many degrees right.
Vector3 Rolled(float degrees) {
    // Upright gives (0, -1, 0), and 30 degrees to the right gives (0.5, -0.87, 0).
    const float radians = degrees * Mathf::Deg2Rad;
    return {std::sin(radians), -std::cos(radians), 0};
}

TEST_F(PlayerCarTest, EachControlTypeReadsItsOwnWidgets) {
    using T = MobileControlType;
    // The wheel's dead zone swallows 0.03 but leaves larger drags unscaled, so 0.6 comes out as
    // 0.6. For tilt, half a degree is ignored, 12.5 degrees give half lock and 40 degrees stop at
    // full lock.
    const std::vector<ControlCase> cases = {
        {"buttons: gas", T::Buttons, [](PlayerCar& c) { Hold(c.controls.gasButton); }, 1, 0, 0, false},
        {"buttons: brake", T::Buttons, [](PlayerCar& c) { Hold(c.controls.brakeButton); }, 0, 1, 0, false},
        {"buttons: right", T::Buttons, [](PlayerCar& c) { Hold(c.controls.rightButton); }, 0, 0, 1, false},
        {"buttons: left", T::Buttons, [](PlayerCar& c) { Hold(c.controls.leftButton); }, 0, 0, -1, false},
        {"buttons: handbrake", T::Buttons, [](PlayerCar& c) { Hold(c.controls.handbrakeButton); }, 0, 0, 0,
         true},
        {"buttons ignore tilt", T::Buttons,
         [](PlayerCar&) {
             Input::SetAcceleration({0.3f, 0, 0});
         },
         0, 0, 0, false},
        {"wheel: dragged right", T::SteeringWheel,
         [](PlayerCar& c) {
             c.controls.steeringWheel->held = true;
             c.controls.steeringWheel->Drag(0.6f);
         },
         0, 0, 0.6f, false},
        {"wheel: dragged left with gas", T::SteeringWheel,
         [](PlayerCar& c) {
             c.controls.steeringWheel->held = true;
             c.controls.steeringWheel->Drag(-0.25f);
             Hold(c.controls.gasButton);
         },
         1, 0, -0.25f, false},
        {"wheel: a thumb resting by the centre does nothing", T::SteeringWheel,
         [](PlayerCar& c) {
             c.controls.steeringWheel->held = true;
             c.controls.steeringWheel->Drag(0.03f);
         },
         0, 0, 0, false},
        {"wheel: hidden side buttons do nothing", T::SteeringWheel,
         [](PlayerCar& c) { Hold(c.controls.rightButton); }, 0, 0, 0, false},
        {"tilt: rolled right", T::Tilt, [](PlayerCar&) { Input::SetAcceleration(Rolled(12.5f)); }, 0, 0, 0.5f,
         false},
        {"tilt: rolled hard left is full lock", T::Tilt,
         [](PlayerCar&) { Input::SetAcceleration(Rolled(-40)); }, 0, 0, -1, false},
        {"tilt: dead zone", T::Tilt, [](PlayerCar&) { Input::SetAcceleration(Rolled(0.5f)); }, 0, 0, 0,
         false},
        {"tilt: brake pedal", T::Tilt,
         [](PlayerCar& c) {
             Input::SetAcceleration(Rolled(12.5f));
             Hold(c.controls.brakeButton);
         },
         0, 1, 0.5f, false},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        Input::SetTouchInUse(true); // the on-screen controls are drawn only for touch
        CarWorld world;
        PlayerCar& car = world.car();
        car.SetControlType(c.type);
        // Tilt takes its straight ahead from the phone held upright when it is chosen.
        Input::SetAcceleration(Rolled(0));
        // This frame lets the car see the upright phone, so that the roll applied next is measured
        // against it.
        world.Frame();
        c.act(car);
        world.Frame();
        EXPECT_FLOAT_EQ(car.gasInput(), c.gas);
        EXPECT_FLOAT_EQ(car.brakeInput(), c.brake);
        EXPECT_NEAR(car.steerInput(), c.steer, 1e-5f);
        EXPECT_EQ(car.handbrakeInput(), c.handbrake);
    }
}

TEST_F(PlayerCarTest, KeyboardWorksWithEveryControlTypeAndAddsToTheWidgets) {
    for (MobileControlType type :
         {MobileControlType::Buttons, MobileControlType::SteeringWheel, MobileControlType::Tilt}) {
        SCOPED_TRACE(static_cast<int>(type));
        Input::Reset();
        Input::SetTouchInUse(true);
        CarWorld world;
        PlayerCar& car = world.car();
        car.SetControlType(type);
        Input::drive().SetPedal(0.5f);
        Input::drive().steer = -0.5f;
        Input::drive().handbrake = true;
        world.Frame();
        EXPECT_FLOAT_EQ(car.gasInput(), 0.5f);
        EXPECT_FLOAT_EQ(car.steerInput(), -0.5f);
        EXPECT_TRUE(car.handbrakeInput());
        // A held on-screen pedal adds to the key, up to full.
        Hold(car.controls.gasButton);
        world.Frame();
        EXPECT_FLOAT_EQ(car.gasInput(), 1);
        // The pedal is one signed axis, so -0.4 means brake 0.4 and no gas. The on-screen button
        // has to be let go as well, or it would keep the gas at full.
        Input::drive().SetPedal(-0.4f);
        car.controls.gasButton->held = false;
        world.Frame();
        EXPECT_FLOAT_EQ(car.brakeInput(), 0.4f);
        EXPECT_FLOAT_EQ(car.gasInput(), 0);
    }
}

TEST_F(PlayerCarTest, ControlTypeShowsOnlyItsWidgets) {
    // The checks use activeInHierarchy, which also depends on the parents, so the common root of
    // the widgets has to be showing before any single widget can count as visible.
    Input::SetTouchInUse(true);
    CarWorld world;
    CarControls& controls = world.car().controls;
    struct Case {
        MobileControlType type;
        bool sideButtons, wheel;
    };
    const Case cases[] = {{MobileControlType::Buttons, true, false},
                          {MobileControlType::SteeringWheel, false, true},
                          {MobileControlType::Tilt, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // No frame runs between this call and the checks, so the widgets must switch within the
        // call itself.
        world.car().SetControlType(c.type);
        EXPECT_EQ(controls.leftButton->gameObject().activeInHierarchy(), c.sideButtons);
        EXPECT_EQ(controls.rightButton->gameObject().activeInHierarchy(), c.sideButtons);
        EXPECT_EQ(controls.steeringWheel->gameObject().activeInHierarchy(), c.wheel);
        EXPECT_TRUE(controls.gasButton->gameObject().activeInHierarchy());
        EXPECT_TRUE(controls.brakeButton->gameObject().activeInHierarchy());
        EXPECT_TRUE(controls.handbrakeButton->gameObject().activeInHierarchy());
    }
}

TEST_F(PlayerCarTest, OnScreenControlsShowOnlyWhileThePlayerUsesTouch) {
    CarWorld world;
    PlayerCar& car = world.car();
    CarControls& controls = car.controls;
    ASSERT_TRUE(controls.widgetRoot);
    struct Step {
        const char* what;
        bool touch;
    };
    const Step steps[] = {
        {"keyboard from the start", false}, {"the first touch", true}, {"a key again", false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Input::SetTouchInUse(step.touch);
        // The button is held in every step, hidden or not, so the gas value shows whether the car
        // listens to it. It is let go at the end of each step to start the next one afresh.
        Hold(controls.gasButton);
        world.Frame();
        EXPECT_EQ(controls.widgetRoot->activeInHierarchy(), step.touch);
        EXPECT_EQ(controls.gasButton->gameObject().activeInHierarchy(), step.touch);
        EXPECT_FLOAT_EQ(car.gasInput(), step.touch ? 1.f : 0.f) << "a hidden pedal does nothing";
        controls.gasButton->held = false;
    }
}

TEST_F(PlayerCarTest, OnScreenWheelSpringsBackWhenLetGo) {
    Input::SetTouchInUse(true);
    CarWorld world;
    PlayerCar& car = world.car();
    car.SetControlType(MobileControlType::SteeringWheel);
    Slider& wheel = *car.controls.steeringWheel;
    wheel.held = true;
    wheel.Drag(1);
    world.Run(0.5);
    EXPECT_FLOAT_EQ(wheel.value, 1) << "held, it stays where the finger put it";
    wheel.held = false;
    // One frame after release the wheel must be on its way but not yet back, so it returns over
    // several frames. A second later it has to be at exactly zero, not merely close.
    world.Frame();
    EXPECT_GT(wheel.value, 0);
    EXPECT_LT(wheel.value, 1);
    world.Run(1);
    EXPECT_FLOAT_EQ(wheel.value, 0);
    EXPECT_FLOAT_EQ(car.steerInput(), 0);
}

TEST_F(PlayerCarTest, PauseMenuChooserSwitchesTheControlType) {
    Input::SetTouchInUse(true);
    CarWorld world;
    PlayerCar& car = world.car();
    SceneObject& menu = world.engine.CreateObject("selectMobileType");
    Dropdown& chooser = menu.AddComponent<Dropdown>();
    // Chosen before binding, so that the chooser has to take over the car's current type: tilt is
    // the third option, index 2.
    car.SetControlType(MobileControlType::Tilt);
    car.BindControlChooser(chooser);
    EXPECT_EQ(chooser.options, (std::vector<std::string>{"Кнопки", "Руль", "Наклон"}));
    EXPECT_EQ(chooser.value, 2);
    chooser.Choose(1);
    EXPECT_EQ(car.controlType(), MobileControlType::SteeringWheel);
    EXPECT_TRUE(car.controls.steeringWheel->gameObject().activeInHierarchy());
    chooser.Choose(0);
    EXPECT_EQ(car.controlType(), MobileControlType::Buttons);
    // There are three options, so index 7 matches none of them and the last valid choice must
    // remain.
    chooser.Choose(7);
    EXPECT_EQ(car.controlType(), MobileControlType::Buttons);
}

// ---------------------------------------------------------------- hooks

TEST_F(PlayerCarTest, StartHookRunsBeforeTheCarsOwnStart) {
    CarWorld world(false);
    PlayerCar& car = world.car();
    // A value that the body would not have by itself, so that a hook that never ran cannot be
    // mistaken for one that saw a zero centre.
    Vector3 centreSeenByHook = {9, 9, 9};
    int calls = 0;
    car.onStart = [&] {
        ++calls;
        centreSeenByHook = world.body().centerOfMass();
        // Written by the hook and expected on the body afterwards, which works only if the car's
        // start reads the field after the hook returns.
        car.centerOfMass = {0, 0.2f, 0.1f};
    };
    world.Run(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(centreSeenByHook, Vector3::zero()) << "the car had not set up its body yet";
    EXPECT_EQ(world.body().centerOfMass(), (Vector3{0, 0.2f, 0.1f}))
        << "the car's start used the hook's value";
}

TEST_F(PlayerCarTest, FrameHookRunsBeforeTheCarsOwnWorkOfThatFrame) {
    CarWorld world;
    PlayerCar& car = world.car();
    ASSERT_GT(world.AccelerateTo(60), 0);
    int calls = 0;
    car.onBeforeUpdate = [&] {
        ++calls;
        // The car is doing 60 km/h when the limit drops to 30, and one frame later it must already
        // be within it. Braking could not do that in 1/60 s, so the speed is cut directly and the
        // hook has to run before that step.
        car.maxspeed = 30;
    };
    world.Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_LE(car.forwardSpeed(), 30 + 1e-3f) << "the same frame's limit used the hook's top speed";
    world.Run(1);
    // One call from the single frame and 60 from the second that follows make 61.
    EXPECT_EQ(calls, 1 + kFramesPerSecond);
}

// ---------------------------------------------------------------- frozen

TEST_F(PlayerCarTest, FrozenCarStaysPutWithEveryInputHeldAndLeavesFromRest) {
    CarWorld world;
    Vector3 held = world.body().position();
    world.body().SetConstraints(RigidbodyConstraints::FreezeAll);
    Input::drive().SetPedal(1);
    Input::drive().steer = 1;
    world.Run(3);
    EXPECT_LT(Vector3::Distance(world.body().position(), held), 0.01f);
    EXPECT_LT(world.car().speed(), 0.01f);
    // The full pedal must not reach the wheels while the body is frozen, so that no drive is
    // waiting when it is released.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(world.wheel(i).motorTorque, 0);

    // Pedal and steering are still held, so releasing the body is the only thing that changes.
    world.body().SetConstraints(RigidbodyConstraints::None);
    world.Run(2);
    EXPECT_GT(world.car().forwardSpeed(), 10) << "released, it drives off";
}

} // namespace
} // namespace kerbside
