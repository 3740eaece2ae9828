#include "SnakeSceneFixture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/Input.hpp"
#include "core/Random.hpp"
#include "core/Text.hpp"
#include "scenes/SnakeSceneBuilder.hpp"
#include "scenes/SnakeTrackPiece.hpp"
#include "scenes/SnakeTrackQuery.hpp"
#include "snake/SnakeEvents.hpp"
#include "snake/SnakeRun.hpp"
#include "snake/Stick.hpp"

namespace kerbside {
namespace {

// A new player on a first run: the throttle held down all the way, and at most a small nudge of
// the steering toward the gate ahead.
class SnakeFirstTry : public SnakeSceneFixture {
  protected:
    struct Result {
        int score = 0;
        bool running = false;
        bool passedTheFirstStretch = false;
    };

    // Drives until the car is past the last gate of the stretch it starts on, the run ends, or
    // 30 s have gone by.
    Result Drive(int scene, float steerLimit) {
        Load(scene);
        Frames(1);
        const float endOfGates = SnakeTrackPiece::GateX(SnakeTrackPiece::kGatesPerPiece - 1) - 6;
        Result result;
        for (int frames = 0; frames < 30 * 60 && Run().flagCheck; ++frames) {
            if (Car().transform().position().x < endOfGates) {
                result.passedTheFirstStretch = true;
                break;
            }
            Input::drive().SetPedal(1);
            Input::drive().steer = std::clamp(SteerTowardNextGate() / 12.f, -steerLimit, steerLimit);
            Frames(1);
        }
        result.score = Run().score;
        result.running = Run().flagCheck;
        Input::Reset();
        return result;
    }

    // Hidden ones too.
    SceneObject* Named(const std::string& name) {
        for (const auto& object : m_engine->objects())
            if (object->name == name)
                return object.get();
        return nullptr;
    }

    // Degrees from the car's heading to the middle of the nearest standing gate, to the right positive.
    float SteerTowardNextGate() {
        const Vector3 position = Car().transform().position();
        auto gates = SnakeTrackQuery::SticksAhead(*m_engine, position, 250, 0);
        if (gates.empty())
            return 0;
        Vector3 toGate = gates.front().trigger.centre - position;
        toGate.y = 0;
        const Vector3 forward = Car().transform().forward();
        const Vector3 flatForward = Vector3{forward.x, 0, forward.z}.normalized();
        const Vector3 right{flatForward.z, 0, -flatForward.x};
        return std::atan2(Vector3::Dot(toGate, right), Vector3::Dot(toGate, flatForward)) * 57.3f;
    }
};

// Holding Up and steering a little is enough for the first stretch in every variant, whatever
// the draw of the stretches after it; holding only Up takes at least the first gate.
TEST_F(SnakeFirstTry, HoldingUpAndSteeringALittlePassesTheFirstStretch) {
    struct Driver {
        const char* what;
        float steerLimit;
        int leastScore;
        bool throughTheStretch;
    };
    const Driver drivers[] = {{"only Up", 0.f, 1, false}, {"Up and a little steering", 0.3f, 4, true}};
    for (const Driver& driver : drivers)
        for (std::uint32_t seed : {1u, 2u, 9u})
            for (int scene = SnakeSceneBuilder::kFirstSceneIndex;
                 scene < SnakeSceneBuilder::kFirstSceneIndex + SnakeSceneBuilder::kVariantCount; ++scene) {
                SCOPED_TRACE(std::string(driver.what) + ", seed " + std::to_string(seed) + ", scene " +
                             std::to_string(scene));
                Random::Seed(seed);
                const Result result = Drive(scene, driver.steerLimit);
                EXPECT_GE(result.score, driver.leastScore);
                if (driver.throughTheStretch) {
                    EXPECT_TRUE(result.running) << "no crash on the first stretch";
                    EXPECT_TRUE(result.passedTheFirstStretch);
                }
            }
}

// Only the throttle, from the go: the first stick comes about two seconds into the drive, not
// after a long run-up with nothing to do.
TEST_F(SnakeFirstTry, TheFirstStickComesAboutTwoSecondsAfterTheGo) {
    constexpr double kMostSeconds = 2.3;
    for (int scene = SnakeSceneBuilder::kFirstSceneIndex;
         scene < SnakeSceneBuilder::kFirstSceneIndex + SnakeSceneBuilder::kVariantCount; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        Load(scene);
        Frames(1);
        for (int frames = 0; frames < 10 * 60 && Run().score == 0 && Run().flagCheck; ++frames) {
            Input::drive().SetPedal(1);
            Frames(1);
        }
        Input::Reset();
        const auto released = Events(SnakeEvents::kRelease.Name());
        const auto taken = Events(SnakeEvents::kPickup.Name());
        ASSERT_FALSE(released.empty());
        ASSERT_FALSE(taken.empty());
        const double seconds = (taken.back().frame - released.back().frame) * kFrameSeconds;
        EXPECT_GT(seconds, 1.0) << "the car gets going before the first gate";
        EXPECT_LE(seconds, kMostSeconds);
    }
}

// With only the throttle held the car keeps straight along the start stretch, at any frame rate:
// no stick of its gates stands on the straight line, where a glancing blow would throw the car
// off toward a wall.
TEST_F(SnakeFirstTry, HoldingOnlyUpDrivesStraightThroughTheStartStretch) {
    const float endOfGates = SnakeTrackPiece::GateX(SnakeTrackPiece::kGatesPerPiece - 1) - 6;
    for (double frameSeconds : {1.0 / 60, 1.0 / 90, 1.0 / 144, 0.011, 1.0 / 30})
        for (int scene = SnakeSceneBuilder::kFirstSceneIndex;
             scene < SnakeSceneBuilder::kFirstSceneIndex + SnakeSceneBuilder::kVariantCount; ++scene) {
            SCOPED_TRACE("scene " + std::to_string(scene) + ", frame " + std::to_string(frameSeconds) + " s");
            Load(scene);
            Frames(1);
            float widest = 0, mostTurned = 0;
            for (double t = 0; t < 20 && Run().flagCheck; t += frameSeconds) {
                const Vector3 position = Car().transform().position();
                if (position.x < endOfGates)
                    break;
                const Vector3 forward = Car().transform().forward();
                widest = std::max(widest, std::abs(position.z));
                mostTurned = std::max(mostTurned, std::abs(std::atan2(forward.z, -forward.x)) * 57.3f);
                Input::drive().SetPedal(1);
                m_engine->Frame(frameSeconds);
            }
            Input::Reset();
            EXPECT_LT(widest, 0.2f) << "metres off the middle line";
            EXPECT_LT(mostTurned, 1.f) << "degrees off the track's direction";
        }
}

// One line of how to play stands under the start countdown and goes with it; from the release on,
// the score is on screen and counts every stick taken.
TEST_F(SnakeFirstTry, TheCountdownSaysHowToPlayAndTheRunShowsTheScore) {
    Load(3);
    Frames(1);
    SceneObject* hint = Named("HowToPlayTxt");
    SceneObject* score = Named("RunScoreTxt");
    ASSERT_TRUE(hint && score);
    EXPECT_TRUE(hint->activeInHierarchy());
    EXPECT_FALSE(hint->GetComponent<Text>()->text.empty());
    EXPECT_FALSE(score->activeInHierarchy());
    RunToFrame(122); // the car is let go on frame 121
    EXPECT_FALSE(hint->activeInHierarchy());
    ASSERT_TRUE(score->activeInHierarchy());
    EXPECT_EQ(score->GetComponent<Text>()->text, "Очки - 0");
    m_engine->FindComponent<Stick>()->OnTriggerEnter(CarCollider());
    Frames(1);
    EXPECT_EQ(score->GetComponent<Text>()->text, "Очки - 1");
}

} // namespace
} // namespace kerbside
