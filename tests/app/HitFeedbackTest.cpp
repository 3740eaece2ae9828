/*
 * Checks how car impacts become visible feedback, in two stages. A table first feeds hand-made
 * hits straight to the classifier, with no engine involved. The scene tests then drive a simulated
 * car into a wall or a parked car, step physics and effects together, and compare the peak spark,
 * dust and shake values with what that speed should give. The speeds used in the scene tests
 * therefore depend on the thresholds that the table pins down.
 */
#include "effects/HitFeedback.hpp"
#include "app/feedback/GameFeedbackSource.hpp"
#include "core/Engine.hpp"
#include "core/SceneObject.hpp"
#include "effects/FeedbackEffects.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kerbside {
namespace {

using Strength = HitFeedback::Strength;

struct ClassifyCase {
    const char* what;
    float closing, sliding;
    Vector3 normal;
    Strength expected;
};

// Thresholds are inclusive: a closing speed exactly at kKnockSpeed or kCrashSpeed gets the
// stronger class, and 0.01 below gets the weaker. Sliding can raise a soft contact to a knock, but
// the row with 2 closing and 20 sliding shows that it does not make a crash. The upward normal of
// the road keeps a landing at 9 a mere touch.
TEST(HitFeedbackTest, HowHardAKnockIsComesFromTheSpeedIntoTheObstacle) {
    const Vector3 wall{0, 0, -1}, road{0, 1, 0};
    const ClassifyCase cases[] = {
        {"leaning on a wall", 0.3f, 0.2f, wall, Strength::Touch},
        {"just under a knock", HitFeedback::kKnockSpeed - 0.01f, 0, wall, Strength::Touch},
        {"a knock at walking pace", HitFeedback::kKnockSpeed, 0, wall, Strength::Knock},
        {"a scrape along a wall", 0.5f, HitFeedback::kScrapeSpeed + 1, wall, Strength::Knock},
        {"just under a crash", HitFeedback::kCrashSpeed - 0.01f, 0, wall, Strength::Knock},
        {"a crash", HitFeedback::kCrashSpeed, 0, wall, Strength::Crash},
        {"a fast glancing scrape is no crash", 2, 20, wall, Strength::Knock},
        {"the body dropping onto the road", 9, 0, road, Strength::Touch},
    };
    for (const ClassifyCase& c : cases) {
        SCOPED_TRACE(c.what);
        CarHit hit;
        hit.normal = c.normal;
        hit.closingSpeed = c.closing;
        hit.slidingSpeed = c.sliding;
        EXPECT_EQ(HitFeedback::Classify(hit), c.expected);
    }
}

// A floating car (no gravity, so nothing but the obstacle touches it) sent at a wall or at a parked
// car, with the window's effects listening as they do in the game.
class KnockScene : public testing::Test {
  protected:
    void SetUp() override {
        effects.SetSource(&source);
        engine = std::make_unique<Engine>();
        Physics::Install(*engine);
        SceneObject& wall = engine->CreateObject("Wall");
        wall.transform().SetPosition({0, 1.5f, 12});
        wall.AddComponent<BoxCollider>().size = {20, 3, 1};
        SceneObject& parked = engine->CreateObject("Parked");
        parked.transform().SetPosition({30, 0.8f, 12});
        Rigidbody& parkedBody = parked.AddComponent<Rigidbody>();
        parkedBody.mass = 1200;
        // The scene has no ground, so with gravity the parked car would drop away before it was
        // reached.
        parkedBody.useGravity = false;
        parked.AddComponent<BoxCollider>().size = {1.8f, 1.4f, 4.2f};
        SceneObject& car = engine->CreateObject("Car");
        car.tag = "Player";
        body = &car.AddComponent<Rigidbody>();
        body->mass = 1200;
        body->useGravity = false;
        SceneObject& hull = engine->CreateObject("Hull", &car.transform());
        hull.tag = "P";
        hull.AddComponent<BoxCollider>().size = {1.8f, 1.4f, 4.2f};
        carObject = &car;
    }

    // Peaks over the run, not sums: the highest count or amplitude found after any single frame.
    struct Seen {
        int sparks = 0, dust = 0;
        float shake = 0;
    };

    // Sends the car at this speed from `gap` metres short of the obstacle (the wall at x = 0, the
    // parked car at x = 30) and watches until well after it got there.
    Seen SendCar(float x, float speed, float gap = 3) {
        // Subtracts half the wall's depth (0.5) and half the hull's length (2.1) from the wall's
        // centre. With a gap of 3 the car's centre starts at z = 6.4 and its nose at 8.5, 3 short
        // of the wall's face at 11.5. Changing either box size means changing these numbers.
        carObject->transform().SetPosition({x, 0.8f, 12 - 0.5f - 2.1f - gap});
        // This frame runs before the speed is set and outside the loop, so nothing it shows enters
        // the peaks.
        Frame();
        body->SetVelocity({0, 0, speed});
        Seen seen;
        // Travel time plus 0.7 s, in frames of 1/60 s: a gap of 3 at speed 14 gives about 0.914 s,
        // cut to 54 frames.
        for (int i = 0; i < static_cast<int>((gap / speed + 0.7f) * 60); ++i) {
            Frame();
            // Sampled after each frame, since a reading at the end could miss effects that had
            // already faded.
            seen.sparks = std::max(seen.sparks, effects.particles().Count(ParticleField::Kind::Spark));
            seen.dust = std::max(seen.dust, effects.particles().Count(ParticleField::Kind::Dust));
            seen.shake = std::max(seen.shake, effects.shake().amplitude());
        }
        return seen;
    }
    // The engine steps first, so the effects advance over the state that this frame produced, by
    // the same time step.
    void Frame() {
        engine->Frame(1.0 / 60);
        effects.Advance(*engine, 1.f / 60);
    }

    std::unique_ptr<Engine> engine;
    // Declared before the effects that are given its address, so it is destroyed after them.
    GameFeedbackSource source;
    FeedbackEffects effects;
    SceneObject* carObject = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(KnockScene, AHardCrashIntoAWallThrowsSparksAndShakesTheView) {
    Seen seen = SendCar(0, 14);
    EXPECT_GT(effects.hitsHeard(), 0);
    EXPECT_GT(seen.sparks, 5);
    EXPECT_GT(seen.dust, 0);
    EXPECT_GT(seen.shake, 0.3f);
}

TEST_F(KnockScene, AHardCrashIntoAnotherCarThrowsSparksToo) {
    Seen seen = SendCar(30, 14);
    EXPECT_GT(seen.sparks, 5);
    EXPECT_GT(seen.shake, 0.3f);
}

TEST_F(KnockScene, AKnockAtWalkingPaceRaisesDustWithoutSparksOrShake) {
    Seen seen = SendCar(0, 3);
    EXPECT_GT(seen.dust, 0);
    EXPECT_EQ(seen.sparks, 0);
    EXPECT_EQ(seen.shake, 0);
}

TEST_F(KnockScene, AGentleTouchIsHeardButShowsNothing) {
    // At 0.6 the gap of 0.2 takes a third of a second, about 20 frames, which leaves some 40 more
    // for effects to appear.
    Seen seen = SendCar(0, 0.6f, 0.2f);
    // Without this, a car that never arrived would also pass the three zero checks below.
    ASSERT_GT(effects.hitsHeard(), 0) << "the car must have reached the wall";
    EXPECT_EQ(seen.sparks, 0);
    EXPECT_EQ(seen.dust, 0);
    EXPECT_EQ(seen.shake, 0);
}

} // namespace
} // namespace kerbside
