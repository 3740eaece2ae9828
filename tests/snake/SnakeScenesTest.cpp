/*
 * Checks the snake scenes as the real builder makes them: their variants, opening state, game-over
 * buttons, single-instance components and the track query. Apart from the comparison of variants,
 * which reads the table alone, the tests load a scene by index and run one frame, because the
 * scene starts in that frame, and then compare live objects with the builder's values. Triggers
 * and buttons are called directly, which keeps these checks independent of driving and physics
 * timing.
 */
#include "SnakeSceneFixture.hpp"

#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/Button.hpp"
#include "core/Image.hpp"
#include "core/Text.hpp"
#include "hub/Controller.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/WheelCollider.hpp"
#include "scenes/SnakeSceneBuilder.hpp"
#include "scenes/SnakeTrackQuery.hpp"
#include "snake/CrashZone.hpp"
#include "snake/GameOver.hpp"
#include "snake/RunCountdown.hpp"
#include "snake/SnakeEvents.hpp"
#include "snake/SnakeRun.hpp"
#include "snake/Stick.hpp"
#include "snake/TrackMarkList.hpp"

namespace kerbside {
namespace {

class SnakeScenes : public SnakeSceneFixture {
  protected:
    // Hidden ones too: the game-over buttons wait on a hidden panel.
    Button& ButtonNamed(const std::string& name) {
        // The first object with both the name and a Button wins. A missing button throws, which
        // fails the test with the name instead of giving callers a null to dereference.
        for (const auto& object : m_engine->objects())
            if (object->name == name && object->GetComponent<Button>())
                return *object->GetComponent<Button>();
        throw std::runtime_error("no button " + name);
    }
};

TEST_F(SnakeScenes, EachSceneIsOneRewardMemberInItsOrder) {
    for (int i = 0; i < SnakeSceneBuilder::kVariantCount; ++i) {
        // One index ties three things together: variant i is scene kFirstSceneIndex + i and pays
        // kRewards[i], so reordering the variants or the rewards on their own breaks this test.
        const int scene = SnakeSceneBuilder::kFirstSceneIndex + i;
        SCOPED_TRACE("scene " + std::to_string(scene));
        ASSERT_TRUE(Engine::SceneExists(scene));
        const auto& variant = SnakeSceneBuilder::VariantOfScene(scene);
        EXPECT_EQ(variant.reward, GameOver::kRewards[i]);
        Load(scene);
        Frames(1);
        EXPECT_EQ(Over().reward, GameOver::kRewards[i]);
        for (WheelCollider* wheel : Car().GetComponentsInChildren<WheelCollider>())
            EXPECT_FLOAT_EQ(wheel->suspensionDistance, variant.suspensionDistance);
        EXPECT_EQ(Car().GetComponentsInChildren<WheelCollider>().size(), 4u);
        EXPECT_EQ(m_engine->FindComponent<CrashZone>() != nullptr, variant.crashBoxes);
    }
}

TEST_F(SnakeScenes, NoTwoVariantsDriveAlikeAndHarderOnesPayMore) {
    std::set<std::pair<float, bool>> kinds;
    for (const auto& v : SnakeSceneBuilder::Variants())
        kinds.insert({v.suspensionDistance, v.crashBoxes});
    // Equal pairs collapse in the set, so the sizes match only if no two variants share both
    // suspension distance and crates.
    EXPECT_EQ(kinds.size(), static_cast<size_t>(SnakeSceneBuilder::kVariantCount));
    for (const auto& easier : SnakeSceneBuilder::Variants())
        for (const auto& harder : SnakeSceneBuilder::Variants()) {
            // A variant counts as at least as hard when its suspension distance is no longer and
            // it does not drop the crates (false sorts below true). Shorter suspension without
            // crates against longer with crates is true in neither direction, so such a pair is
            // left unranked. A variant also meets itself here, which is why the rewards may be
            // equal.
            const bool noEasier = harder.suspensionDistance <= easier.suspensionDistance &&
                                  harder.crashBoxes >= easier.crashBoxes;
            if (noEasier) {
                EXPECT_GE(static_cast<int>(harder.reward), static_cast<int>(easier.reward)) << harder.title;
            }
        }
}

TEST_F(SnakeScenes, ARunStartsHeldOnTheFirstOfThreeStretches) {
    Load(6);
    Frames(1);
    SnakeRun& run = Run();
    for (int slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        if (slot < 3) {
            ASSERT_TRUE(run.trackPieces[slot]);
            EXPECT_EQ(run.trackPieces[slot]->transform().position(),
                      SnakeSceneBuilder::StartPiecePosition(slot));
        } else {
            EXPECT_FALSE(run.trackPieces[slot]);
        }
    }
    // Generated pieces are counted from this point: the first one is laid 216 beyond it towards
    // negative x.
    EXPECT_EQ(run.needPosition, SnakeSceneBuilder::TemplatePosition());
    EXPECT_EQ(run.pieceTemplate.position, SnakeSceneBuilder::TemplatePosition());
    EXPECT_EQ(run.nextTrackSlot, 3);
    EXPECT_EQ(run.stayTime, 9);
    EXPECT_TRUE(run.flagCheck);
    EXPECT_FALSE(run.stopAllSequences);
    EXPECT_EQ(run.score, 0);
    EXPECT_EQ(run.carBody->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(run.panelGameOver->gameObject().activeInHierarchy());
    EXPECT_FALSE(run.stayTimeText->gameObject().activeSelf());
    EXPECT_EQ(run.carBody->gameObject().tag, "Player");
    ASSERT_TRUE(TrackMarkList::I);
    EXPECT_EQ(TrackMarkList::I->trackMarks.size(), 2u);
    EXPECT_EQ(Events(SnakeEvents::kStart.Name()).size(), 1u);
    // The car stands on the road, behind the first gate.
    auto gates = SnakeTrackQuery::SticksAhead(*m_engine, Car().transform().position(), 1e5f, 0);
    // Three stretches with four gates each give twelve.
    ASSERT_EQ(gates.size(), 12u);
    EXPECT_GT(gates.front().distanceAhead, 10.f);
}

TEST_F(SnakeScenes, GameOverButtonsRestartTheSameSceneOrGoToTheMenu) {
    struct Case {
        int scene;
        const char* button;
        int loaded;
    };
    const Case cases[] = {{4, "RestartButton", 4}, {7, "RestartButton", 7}, {5, "MenuButton", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " in scene " + std::to_string(c.scene));
        Load(c.scene);
        Frames(1);
        EXPECT_FALSE(ButtonNamed(c.button).Press()) << "hidden until the run is over";
        Over().Finish();
        EXPECT_TRUE(ButtonNamed(c.button).Press());
        // The press has taken effect by the end of this frame; a restarted scene then needs one
        // more to run its start before the run can be read.
        Frames(1);
        EXPECT_EQ(m_engine->activeSceneIndex(), c.loaded);
        // The menu scene has no SnakeRun, so Run() would dereference an empty reference there.
        if (c.loaded != 0) {
            Frames(1);
            EXPECT_EQ(Run().score, 0);
            EXPECT_EQ(Run().stayTime, 9);
            EXPECT_TRUE(Run().flagCheck);
        }
    }
}

TEST_F(SnakeScenes, ASecondControllerOrRegistryRemovesItself) {
    Load(3);
    Frames(1);
    SnakeRun* first = SnakeRun::I.get();
    TrackMarkList* firstRegistry = TrackMarkList::I.get();
    SceneObject& extra = m_engine->CreateObject("Extra");
    // A Ref turns false once its target is destroyed, so the duplicates can be tested after the
    // frame without touching freed memory.
    Ref<SnakeRun> second(extra.AddComponent<SnakeRun>());
    Ref<TrackMarkList> secondRegistry(extra.AddComponent<TrackMarkList>());
    Frames(1);
    EXPECT_EQ(SnakeRun::I.get(), first);
    EXPECT_EQ(TrackMarkList::I.get(), firstRegistry);
    EXPECT_FALSE(second);
    EXPECT_FALSE(secondRegistry);
    EXPECT_TRUE(Ref<SceneObject>(extra)) << "only the component goes";
}

TEST_F(SnakeScenes, TheTrackQueryListsGatesCratesAndTheCentreLineInDrivingOrder) {
    Load(7);
    Frames(1);
    const Vector3 car = Car().transform().position();
    auto gates = SnakeTrackQuery::SticksAhead(*m_engine, car, 1e5f);
    ASSERT_EQ(gates.size(), 12u);
    for (size_t i = 0; i < gates.size(); ++i) {
        SCOPED_TRACE("gate " + std::to_string(i));
        const auto& gate = gates[i];
        if (i > 0) {
            EXPECT_GT(gate.distanceAhead, gates[i - 1].distanceAhead);
        }
        ASSERT_EQ(gate.solids.size(), 2u);
        // The order of the two solids is not relied on: the lower and higher z are picked out
        // first, then one must stand on either side of the trigger.
        const float low = std::min(gate.solids[0].centre.z, gate.solids[1].centre.z);
        const float high = std::max(gate.solids[0].centre.z, gate.solids[1].centre.z);
        EXPECT_LT(low, gate.trigger.centre.z);
        EXPECT_GT(high, gate.trigger.centre.z);
        EXPECT_GE(high - low, gate.trigger.size.z);
    }
    auto crates = SnakeTrackQuery::CrashBoxesAhead(*m_engine, car, 1e5f);
    EXPECT_EQ(crates.size(), 11u) << "one before every gate but the first";
    auto line = SnakeTrackQuery::Centreline(*m_engine);
    ASSERT_GE(line.size(), 2u);
    EXPECT_FLOAT_EQ(line.front().x, 0.f);
    // Three stretches of 216 along negative x: 3 * 216 = 648.
    EXPECT_FLOAT_EQ(line.back().x, -648.f);
    for (size_t i = 1; i < line.size(); ++i)
        EXPECT_LT(line[i].x, line[i - 1].x);

    // A taken stick drops out of the list.
    m_engine->FindComponent<Stick>()->OnTriggerEnter(CarCollider());
    // The car position is the one read at the start, so the drop from 12 to 11 comes from the
    // taken stick alone.
    EXPECT_EQ(SnakeTrackQuery::SticksAhead(*m_engine, car, 1e5f).size(), 11u);
}

} // namespace
} // namespace kerbside
