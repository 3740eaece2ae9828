/*
 * Checks how the track is laid ahead of the car: a trigger takes the oldest stretch away, lays a
 * new one 216 further along negative x and moves both slot numbers round a ring of six. The tests
 * fire triggers by calling OnTriggerEnter with a collider, except for one that lets physics drive
 * the car into the trigger. A destroyed piece vanishes at the end of a frame, so a frame is run
 * before the remaining pieces are counted.
 */
#include "SnakeSceneFixture.hpp"

#include <cmath>
#include <string>

#include "physics/Rigidbody.hpp"
#include "scenes/SnakeSceneBuilder.hpp"
#include "scenes/SnakeTrackPiece.hpp"
#include "scenes/SnakeTrackQuery.hpp"
#include "snake/GameOver.hpp"
#include "snake/NextPieceTrigger.hpp"
#include "snake/SnakeEvents.hpp"
#include "snake/SnakeRun.hpp"
#include "snake/Stick.hpp"

namespace kerbside {
namespace {

// The car's body starts frozen, so the physics test waits for this frame before giving it speed.
// From frame 1 that is 120 frames, or two seconds.
constexpr long long kReleaseFrame = 121;

class SnakeTrackGeneration : public SnakeSceneFixture {
  protected:
    void SetUp() override {
        SnakeSceneFixture::SetUp();
        Load(3);
        Frames(1);
    }
    // The generation trigger the car reaches next: the standing one furthest back.
    NextPieceTrigger* NextTrigger() {
        // The car drives towards negative x, so the trigger with the largest x is the one it meets
        // first. Null comes back when none is found.
        NextPieceTrigger* next = nullptr;
        for (NextPieceTrigger* t : m_engine->FindComponents<NextPieceTrigger>())
            if (!next || t->transform().position().x > next->transform().position().x)
                next = t;
        return next;
    }
    int LivePieces() {
        int live = 0;
        for (const Ref<SceneObject>& piece : Run().trackPieces)
            if (piece)
                ++live;
        return live;
    }
};

TEST_F(SnakeTrackGeneration, SevenStepsGoRoundTheRingOfSixSlots) {
    struct Step {
        int destroyed;
        int stored;
    };
    // The stored slot stays three ahead of the destroyed one, modulo six: step 4 destroys 3 and
    // stores in (3 + 3) % 6 = 0, which step 1 had emptied. The seventh step repeats the first,
    // which shows that the ring closes.
    const Step steps[] = {{0, 3}, {1, 4}, {2, 5}, {3, 0}, {4, 1}, {5, 2}, {0, 3}};
    const Vector3 templatePosition = SnakeSceneBuilder::TemplatePosition();
    ASSERT_EQ(Run().needPosition, templatePosition);
    ASSERT_EQ(Run().nextTrackSlot, 3);
    ASSERT_EQ(Run().oldestTrackSlot, 0);

    int n = 0;
    for (const Step& step : steps) {
        ++n;
        SCOPED_TRACE("step " + std::to_string(n));
        NextPieceTrigger* trigger = NextTrigger();
        ASSERT_NE(trigger, nullptr);
        Ref<SceneObject> doomed = Run().trackPieces[step.destroyed];
        ASSERT_TRUE(doomed);
        ASSERT_FALSE(Run().trackPieces[step.stored]);

        trigger->OnTriggerEnter(CarCollider());

        // Worked out from the fixed template position, not from the last piece, so a small drift
        // would show: -216 after step 1, -1512 after step 7.
        const Vector3 expected = templatePosition + Vector3{-216.f * n, 0, 0};
        EXPECT_EQ(Run().needPosition, expected);
        EXPECT_FALSE(trigger->gameObject().activeSelf());
        Ref<SceneObject> placed = Run().trackPieces[step.stored];
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->transform().position(), expected);
        EXPECT_EQ(placed->GetComponentsInChildren<Stick>().size(), 4u);
        EXPECT_EQ(placed->GetComponentsInChildren<NextPieceTrigger>().size(), 1u);
        // The two numbers wrap at different steps: storing in slot 5 at step 3 gives 0 here, while
        // the oldest slot returns to 0 at step 6.
        EXPECT_EQ(Run().nextTrackSlot, (step.stored + 1) % 6);
        EXPECT_EQ(Run().oldestTrackSlot, (step.destroyed + 1) % 6);
        auto laid = Events(SnakeEvents::kTrackPiece.Name());
        ASSERT_EQ(laid.size(), static_cast<size_t>(n));
        EXPECT_EQ(IntField(laid.back().event, "stored"), step.stored);
        EXPECT_EQ(IntField(laid.back().event, "destroyed"), step.destroyed);
        const EventLog::Value* position = laid.back().event.Find("position");
        ASSERT_NE(position, nullptr);
        EXPECT_EQ(std::get<Vector3>(*position), expected);

        Frames(1);
        EXPECT_FALSE(doomed) << "the oldest piece is gone at the end of the frame";
        EXPECT_EQ(LivePieces(), 3);
    }
}

TEST_F(SnakeTrackGeneration, AnyColliderButTheCarsLeavesTheTriggerStanding) {
    NextPieceTrigger* trigger = NextTrigger();
    ASSERT_NE(trigger, nullptr);
    const Vector3 before = Run().needPosition;
    trigger->OnTriggerEnter(StrangerCollider());
    EXPECT_EQ(Run().needPosition, before);
    EXPECT_TRUE(trigger->gameObject().activeSelf());
    EXPECT_TRUE(Events(SnakeEvents::kTrackPiece.Name()).empty());
    EXPECT_FALSE(Run().trackPieces[3]);
}

TEST_F(SnakeTrackGeneration, GoesOnAfterTheRunHasEnded) {
    Over().Finish();
    NextTrigger()->OnTriggerEnter(CarCollider());
    EXPECT_EQ(Events(SnakeEvents::kTrackPiece.Name()).size(), 1u);
    EXPECT_TRUE(Run().trackPieces[3]);
}

TEST_F(SnakeTrackGeneration, TheCarReachingTheNextStretchLaysAnother) {
    RunToFrame(kReleaseFrame);
    NextPieceTrigger* trigger = NextTrigger();
    ASSERT_NE(trigger, nullptr);
    const Vector3 at = trigger->transform().position();
    // Four units short of the trigger, since travel is towards negative x. At a speed of 8 that
    // takes about 30 frames, well inside the limit of 90 below.
    Car().transform().SetPosition({at.x + 4, 0.1f, 0});
    Run().carBody->SetVelocity(SnakeTrackQuery::TravelDirection() * 8);
    for (int i = 0; i < 90 && Events(SnakeEvents::kTrackPiece.Name()).empty(); ++i)
        Frames(1);
    ASSERT_EQ(Events(SnakeEvents::kTrackPiece.Name()).size(), 1u);
    const Vector3 next = SnakeSceneBuilder::TemplatePosition() + Vector3{-216, 0, 0};
    EXPECT_EQ(Run().needPosition, next);
    // At this speed thirty frames cover about 4 units, far too few to reach the next stretch's
    // trigger and lay a second piece.
    Frames(30);
    EXPECT_EQ(Events(SnakeEvents::kTrackPiece.Name()).size(), 1u) << "each trigger fires once";
}

// The slalom must be drivable: gates stay on the road, never jump too far sideways from one to
// the next, and a crate always leaves a wide way round it.
TEST_F(SnakeTrackGeneration, EveryStretchIsFair) {
    for (int scene : {3, 6, 7}) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        Load(scene);
        Frames(1);
        // Twelve steps are two laps of the ring, so the three starting stretches are gone and the
        // gates examined below are generated ones.
        for (int i = 0; i < 12; ++i) {
            NextTrigger()->OnTriggerEnter(CarCollider());
            Frames(1);
        }
        const Vector3 from{10, 0, 0};
        auto gates = SnakeTrackQuery::SticksAhead(*m_engine, from, 1e5f);
        ASSERT_EQ(gates.size(), 12u);
        float previousZ = gates.front().trigger.centre.z;
        for (const auto& gate : gates) {
            EXPECT_LE(std::abs(gate.trigger.centre.z), SnakeTrackPiece::kGateLateralLimit + 1e-3f);
            EXPECT_LE(std::abs(gate.trigger.centre.z - previousZ), SnakeTrackPiece::kMaxGateShift + 1e-3f);
            previousZ = gate.trigger.centre.z;
        }
        auto crates = SnakeTrackQuery::CrashBoxesAhead(*m_engine, from, 1e5f);
        EXPECT_EQ(crates.empty(), !SnakeSceneBuilder::VariantOfScene(scene).crashBoxes);
        const float half = SnakeTrackQuery::RoadHalfWidth();
        for (const auto& crate : crates) {
            // Free road on each side of the crate, measured from the road's edges at -half and
            // +half. With a half width of 10, a crate 2 wide at z = 4 leaves 4 - 1 + 10 = 13 on
            // the left and 10 - 5 = 5 on the right; one wide side is enough.
            const float left = crate.volume.centre.z - crate.volume.size.z * 0.5f + half;
            const float right = half - (crate.volume.centre.z + crate.volume.size.z * 0.5f);
            EXPECT_GE(std::max(left, right), 6.f) << "a car-and-a-half wide way past the crate";
            for (const auto& gate : gates)
                EXPECT_GE(std::abs(gate.trigger.centre.x - crate.volume.centre.x), 20.f) << "room to swerve";
        }
    }
}

} // namespace
} // namespace kerbside
