/*
 * Checks what taking a stick, hitting a post and hitting a crate do to a run. Some tests call the
 * trigger and collision handlers directly, which needs no moving car; the others place the car
 * just short of a gate or crate and let physics make the contact. Those wait for the release
 * first, since the car's body is frozen until then. Travel runs toward negative x, so a larger x
 * lies before an obstacle, and z is measured from the middle of the road.
 */
#include "SnakeSceneFixture.hpp"

#include <climits>
#include <cmath>
#include <optional>
#include <string>

#include "core/Text.hpp"
#include "physics/Collider.hpp"
#include "physics/Collision.hpp"
#include "physics/Rigidbody.hpp"
#include "scenes/SnakeTrackQuery.hpp"
#include "snake/CrashZone.hpp"
#include "snake/GameOver.hpp"
#include "snake/SnakeEvents.hpp"
#include "snake/SnakeRun.hpp"
#include "snake/Stick.hpp"

namespace kerbside {
namespace {

const std::string kStay = "Осталось времени - ";
// Frame 1 plus the two one-second waits of the start countdown, 60 frames each.
constexpr long long kReleaseFrame = 121;

class SnakePickup : public SnakeSceneFixture {
  protected:
    void Start(int scene = 3) {
        Load(scene);
        Frames(1);
    }
    // Dereferenced without a check, so the loaded scene must have a stick.
    Stick& FirstStick() { return *m_engine->FindComponent<Stick>(); }
    // Puts the car at `at` (on the road), heading along the track, and sends it on at `speed` m/s.
    void SendCar(Vector3 at, float speed) {
        // Only place and velocity are set. The heading stays as it was, so this suits a car that
        // has not yet turned from the track's direction.
        Car().transform().SetPosition(at);
        Run().carBody->SetVelocity(SnakeTrackQuery::TravelDirection() * speed);
    }
    // Sends the car at the first gate's post nearer the middle of the road, its side `outside` metres
    // beyond the post's centre, away from the gap. Returns the post, or nothing without such a gate.
    std::optional<Vector3> SendCarIntoTheInnerPost(float outside, float speed) {
        auto gates = SnakeTrackQuery::SticksAhead(*m_engine, Car().transform().position());
        // Both posts are needed to tell the inner one from the outer.
        if (gates.empty() || gates.front().solids.size() != 2u)
            return std::nullopt;
        Vector3 post = gates.front().solids[0].centre;
        for (const auto& solid : gates.front().solids)
            if (std::abs(solid.centre.z) < std::abs(post.z))
                post = solid.centre;
        // Points from the gate's centre through the post and beyond. With a post at z = 1 and the
        // gate's centre at z = 3 this is -1, so an `outside` of 0.9 puts the car at z = 0.1.
        const float outward = post.z < gates.front().trigger.centre.z ? -1.f : 1.f;
        SendCar({post.x + 6, 0.1f, post.z + outward * outside}, speed);
        return post;
    }
    // Runs up to `frames` frames, stopping once the run has ended.
    void RunWhileGoing(int frames) {
        // Stopping at the end of the run lets a test read the state as the end left it, before
        // further frames change it.
        for (int i = 0; i < frames && Run().flagCheck; ++i)
            Frames(1);
    }
};

TEST_F(SnakePickup, EachBandAddsItsTimeAndMovesTheTwoLines) {
    struct Case {
        int newScore;
        int addedTime;
        float lineStep;
        float backLineStep;
    };
    // Both edges of the first two bands are tried: scores 1 to 8 add 4 s, 9 to 16 add 3 s, and
    // from 17 on 5 s. Each stick also moves triggerLine farther along the track than
    // backTriggerLine, by 1.5, 2 and 2.4 m in turn.
    const Case cases[] = {
        {1, 4, -6.5f, -5}, {8, 4, -6.5f, -5},  {9, 3, -6, -4},
        {16, 3, -6, -4},   {17, 5, -5.4f, -3}, {40, 5, -5.4f, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("new score " + std::to_string(c.newScore));
        Start();
        SnakeRun& run = Run();
        // The band goes by the score after the stick is counted: starting from 8, the new score is
        // 9 and the stick already adds 3 s, not 4.
        run.score = c.newScore - 1;
        const int stayBefore = run.stayTime;
        const Vector3 line = run.triggerLine->transform().position();
        const Vector3 backLine = run.backTriggerLine->transform().position();
        Stick& stick = FirstStick();

        stick.OnTriggerEnter(CarCollider());

        EXPECT_EQ(run.score, c.newScore);
        EXPECT_FALSE(stick.gameObject().activeSelf());
        EXPECT_EQ(run.stayTime, stayBefore + c.addedTime);
        EXPECT_EQ(run.stayTimeText->text, kStay + std::to_string(stayBefore + c.addedTime));
        const Vector3 lineNow = run.triggerLine->transform().position();
        const Vector3 backLineNow = run.backTriggerLine->transform().position();
        EXPECT_FLOAT_EQ(lineNow.x, line.x + c.lineStep);
        EXPECT_FLOAT_EQ(lineNow.y, line.y);
        EXPECT_FLOAT_EQ(lineNow.z, line.z);
        EXPECT_FLOAT_EQ(backLineNow.x, backLine.x + c.backLineStep);
        EXPECT_FLOAT_EQ(backLineNow.y, backLine.y);
        EXPECT_FLOAT_EQ(backLineNow.z, backLine.z);
        auto picked = Events(SnakeEvents::kPickup.Name());
        ASSERT_FALSE(picked.empty());
        EXPECT_EQ(IntField(picked.back().event, "score"), c.newScore);
        EXPECT_EQ(IntField(picked.back().event, "stay_time"), stayBefore + c.addedTime);
    }
}

TEST_F(SnakePickup, OnlyTheCarsTaggedColliderCounts) {
    Start();
    Stick& stick = FirstStick();
    const int stay = Run().stayTime;
    stick.OnTriggerEnter(StrangerCollider());
    EXPECT_EQ(Run().score, 0);
    EXPECT_EQ(Run().stayTime, stay);
    EXPECT_TRUE(stick.gameObject().activeSelf());

    // The solid contact is tried as well as the trigger, because a stick reacts to both: one gives
    // a point, the other ends the run.
    Collision bump;
    bump.collider = &StrangerCollider();
    stick.OnCollisionEnter(bump);
    auto* crate = m_engine->FindComponent<CrashZone>();
    EXPECT_EQ(crate, nullptr) << "scene 3 has no crates";
    EXPECT_TRUE(Run().flagCheck);
    EXPECT_TRUE(Events(SnakeEvents::kGameOver.Name()).empty());
}

TEST_F(SnakePickup, DrivingThroughAGateTakesItsStick) {
    Start();
    RunToFrame(kReleaseFrame);
    auto gates = SnakeTrackQuery::SticksAhead(*m_engine, Car().transform().position());
    ASSERT_FALSE(gates.empty());
    const Vector3 gate = gates.front().trigger.centre;
    // Five metres short of the gate and in line with the middle of its gap, so neither post is
    // touched. At 8 m/s that takes about 38 of the 90 frames.
    SendCar({gate.x + 5, 0.1f, gate.z}, 8);
    RunWhileGoing(90);
    EXPECT_EQ(Run().score, 1);
    EXPECT_TRUE(Run().flagCheck);
    // Counted from 20 m before the gate, where its stick would still lie ahead and be included if
    // it were standing.
    EXPECT_EQ(SnakeTrackQuery::SticksAhead(*m_engine, gate + Vector3{20, 0, 0}).size(), gates.size() - 1);
}

TEST_F(SnakePickup, HittingAStickEndsTheRun) {
    Start();
    RunToFrame(kReleaseFrame);
    // The stick nearer the middle of the road, hit by the car's side beyond the gap.
    ASSERT_TRUE(SendCarIntoTheInnerPost(0.9f, 8).has_value());
    // Six metres at 8 m/s take about 45 frames, so 120 leave time to spare.
    RunWhileGoing(120);
    ASSERT_FALSE(Run().flagCheck);
    auto over = Events(SnakeEvents::kGameOver.Name());
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(StringField(over[0].event, "cause"), "crash");
    EXPECT_EQ(Run().score, 0);
}

// The car hitting a post with the side that is over the gap ends the run, and the same impact
// carries that side into the stick's gate: once the run has ended, that counts for nothing, in
// every variant of the track.
class SnakePickupAfterTheEnd : public SnakePickup, public ::testing::WithParamInterface<int> {};

TEST_P(SnakePickupAfterTheEnd, TheGateOfAStickHitAtItsPostGivesNothing) {
    Start(GetParam());
    RunToFrame(kReleaseFrame);
    // Closer to the gap than the 0.9 m of the test above, so that the car's side reaches into the
    // gate as it hits the post.
    const std::optional<Vector3> post = SendCarIntoTheInnerPost(0.75f, 12);
    ASSERT_TRUE(post.has_value());
    RunWhileGoing(120);
    ASSERT_FALSE(Run().flagCheck);
    const int stayAtTheEnd = Run().stayTime;
    // Two more seconds let the car's remaining motion carry it into the gate, where a late pickup
    // would show.
    Frames(120);

    EXPECT_EQ(Run().score, 0);
    EXPECT_TRUE(Events(SnakeEvents::kPickup.Name()).empty());
    // Not an equality, because the wait already running when the run ends may still take off one
    // second.
    EXPECT_LE(Run().stayTime, stayAtTheEnd) << "no time is added after the end";
    // Looks 20 m ahead from 10 m before the post, a stretch in which just this stick is expected.
    EXPECT_EQ(SnakeTrackQuery::SticksAhead(*m_engine, *post + Vector3{10, 0, 0}, 20).size(), 1u)
        << "the stick stays where it stands";
    auto over = Events(SnakeEvents::kGameOver.Name());
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(StringField(over[0].event, "cause"), "crash");
    EXPECT_EQ(IntField(over[0].event, "score"), 0);
}

// The upper bound is left out, so this covers scenes 3 to 7.
INSTANTIATE_TEST_SUITE_P(EveryVariant, SnakePickupAfterTheEnd, ::testing::Range(3, 8),
                         [](const ::testing::TestParamInfo<int>& scene) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, so the scene number is joined on without a space.
                             return "Scene" + std::to_string(scene.param);
                         });

TEST_F(SnakePickup, DrivingIntoACrateEndsTheRunAtTheVariantsRate) {
    Start(6);
    RunToFrame(kReleaseFrame);
    auto crates = SnakeTrackQuery::CrashBoxesAhead(*m_engine, Car().transform().position());
    ASSERT_FALSE(crates.empty());
    const Vector3 crate = crates.front().volume.centre;
    // Set by hand so that the payment shows the rate: 4 x 15 = 60 on top of the opening 10. It
    // holds only if no stick is taken on the way to the crate.
    Run().score = 4;
    SendCar({crate.x + 6, 0.1f, crate.z}, 8);
    RunWhileGoing(120);
    ASSERT_FALSE(Run().flagCheck);
    auto over = Events(SnakeEvents::kGameOver.Name());
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(StringField(over[0].event, "cause"), "crash");
    EXPECT_EQ(IntField(over[0].event, "rate"), 15);
    EXPECT_EQ(IntField(over[0].event, "coins"), 10 + 4 * 15);
}

TEST_F(SnakePickup, ACrateIgnoresAnythingButTheCar) {
    Start(6);
    auto* crate = m_engine->FindComponent<CrashZone>();
    ASSERT_NE(crate, nullptr);
    crate->OnTriggerEnter(StrangerCollider());
    EXPECT_TRUE(Run().flagCheck);
    // The car comes second to show that this crate does end runs, so the stranger was ignored and
    // the crate was not merely inactive.
    crate->OnTriggerEnter(CarCollider());
    EXPECT_FALSE(Run().flagCheck);
}

TEST_F(SnakePickup, ScoreAndTimeStopAtTheLargestNumberInsteadOfWrapping) {
    Start();
    Run().score = INT_MAX;
    // This score falls in the last band, which adds 5 s, but only 2 fit below INT_MAX. The score
    // has no room at all and stays as it is.
    Run().stayTime = INT_MAX - 2;
    FirstStick().OnTriggerEnter(CarCollider());
    EXPECT_EQ(Run().score, INT_MAX);
    EXPECT_EQ(Run().stayTime, INT_MAX);
}

} // namespace
} // namespace kerbside
