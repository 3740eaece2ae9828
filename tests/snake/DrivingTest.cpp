#include "SnakeSceneFixture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "core/Input.hpp"
#include "core/Random.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/SnakeSceneBuilder.hpp"
#include "scenes/SnakeTrackQuery.hpp"
#include "snake/SnakeRun.hpp"

namespace kerbside {
namespace {

// A plain driver through the player's controls: heads for the next gate, passes a crate on its
// side toward the gate after it, holds a steady speed.
class SnakeDriving : public SnakeSceneFixture {
  protected:
    float cruiseKmh = 70;

    void DriveOneFrame() {
        SceneObject& car = Car();
        const Vector3 position = car.transform().position();
        const Vector3 forward = car.transform().forward();
        const float kmh = Run().carBody->velocity().magnitude() * 3.6f;
        const Vector3 target =
            SnakeTrackQuery::PointAlong(SnakeTrackQuery::RacingLine(*m_engine, position), 8 + kmh * 0.15f);
        Vector3 toTarget = target - position;
        toTarget.y = 0;
        const Vector3 flatForward = Vector3{forward.x, 0, forward.z}.normalized();
        const Vector3 right{flatForward.z, 0, -flatForward.x};
        const float angle =
            std::atan2(Vector3::Dot(toTarget, right), Vector3::Dot(toTarget, flatForward)) * 57.3f;
        Input::drive().steer = std::clamp(angle / 12.f, -1.f, 1.f);
        Input::drive().SetPedal(kmh < cruiseKmh ? 1.f : 0.f);
    }

    struct Outcome {
        int score = 0;
        bool running = false;
        float peakVerticalSpeed = 0; // m/s of the body, the humps' jolt
    };

    Outcome Play(int scene, double seconds) {
        Load(scene);
        Frames(1);
        Outcome outcome;
        for (long frames = 0; frames < std::lround(seconds * 60) && Run().flagCheck; ++frames) {
            DriveOneFrame();
            Frames(1);
            outcome.peakVerticalSpeed =
                std::max(outcome.peakVerticalSpeed, std::abs(Run().carBody->velocity().y));
        }
        outcome.score = Run().score;
        outcome.running = Run().flagCheck;
        Input::Reset();
        return outcome;
    }
};

// Every variant can be played on and on by a driver who keeps to the gates at 70 km/h: the
// slalom, the humps and the crates leave a way through, whatever the draw of the track.
TEST_F(SnakeDriving, AGoodDriverKeepsGoingInEveryVariant) {
    for (std::uint32_t seed : {2u, 5u}) {
        for (int scene = SnakeSceneBuilder::kFirstSceneIndex; scene < SnakeSceneBuilder::kFirstSceneIndex + 5;
             ++scene) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", scene " + std::to_string(scene));
            Random::Seed(seed);
            const Outcome outcome = Play(scene, 60);
            EXPECT_TRUE(outcome.running);
            EXPECT_GE(outcome.score, 20);
        }
    }
}

// The same driving throws the car harder over the humps the shorter its suspension travel. One
// run's peak depends on just where the car meets each hump, so each variant is judged by its
// mean peak over a few draws of the track.
TEST_F(SnakeDriving, ShorterSuspensionMakesTheHumpsHarder) {
    const std::uint32_t seeds[] = {1, 2, 3, 4};
    float previous = 0;
    for (int scene : {3, 4, 5}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        float sum = 0;
        for (std::uint32_t seed : seeds) {
            Random::Seed(seed);
            sum += Play(scene, 30).peakVerticalSpeed;
        }
        const float mean = sum / static_cast<float>(std::size(seeds));
        EXPECT_GT(mean, previous * 1.08f);
        previous = mean;
    }
}

} // namespace
} // namespace kerbside
