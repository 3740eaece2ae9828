/*
 * Checks how hidden vehicles from a fixed pool are put in play at spawn points, and what blocks or
 * ends that. Tests make their spawn points first and then the spawner, which fills its pool and
 * collects the points as it wakes. One frame lets the scene start; after that a test either lets
 * time run until the ticks come or calls ManageSpawnAI for a single tick at a known moment. A tick
 * draws a pool entry, and a vehicle is shown if that entry is hidden and a usable point is near
 * the player. Results are read from active flags, event counts and TrafficStats.
 */
#include <gtest/gtest.h>

#include <set>

#include "TrafficFixture.hpp"
#include "core/Mathf.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Rigidbody.hpp"
#include "traffic/TrafficEvents.hpp"
#include "traffic/TrafficLight.hpp"
#include "traffic/TrafficRemovalZone.hpp"
#include "traffic/TrafficSpawnPoint.hpp"
#include "traffic/TrafficSpawner.hpp"
#include "traffic/TrafficStats.hpp"

namespace kerbside::test {
namespace {

// A template of a vehicle brain alone, named after its kind.
Template BareTemplate(const std::string& kind) {
    // The builder adds just the tag and the brain, no body or collider of its own, which keeps
    // large pools cheap and the spawn tests free of driving physics.
    return Template(kind, [](SceneObject& root) {
        root.tag = "AIVehicle";
        root.AddComponent<TrafficVehicle>().topspeed = 40;
    });
}

// The shared scene has the player at the origin and a two-node road ahead of it, at z 100 and 140.
// Points at z 80 are therefore outside the player's blocking radius of 50 and well within the 700
// at which points are still used.
class Spawning : public TrafficFixture {
  protected:
    void SetUp() override {
        TrafficFixture::SetUp();
        player = &Player({0, 0, 0}, false);
        first = &Node({0, 0, 100}, "First");
        NodeOf(*first).NextNode = Node({0, 0, 140}, "Second");
    }

    // A null target leaves TargetNode unset, which is how a test gets a point that names no first
    // node.
    TrafficSpawnPoint& SpawnPoint(Vector3 at, SceneObject* target) {
        SceneObject& point = engine.CreateObject("SpawnPoint");
        point.transform().SetPosition(at);
        auto& volume = point.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {4, 3, 8};
        // Raised by half its height, the volume stands on the ground: it covers y 0 to 3, and 4
        // units before and behind the point.
        volume.center = {0, 1.5f, 0};
        auto& spawn = point.AddComponent<TrafficSpawnPoint>();
        if (target)
            spawn.TargetNode = *target;
        return spawn;
    }

    // Builds the manager as a scene would: fields first, then everything wakes together.
    TrafficSpawner& Manager(int pool, std::vector<Template> templates = {BareTemplate("Car")}) {
        engine.BeginBuild();
        auto& manager = engine.CreateObject("Spawner").AddComponent<TrafficSpawner>();
        manager.vehicles = std::move(templates);
        manager.MaxAllowedVehicles = pool;
        // The pool is filled by the time this returns, so the templates and the pool size have to
        // be set before it.
        engine.EndBuild();
        return manager;
    }

    int Shown(const TrafficSpawner& manager) const { return manager.VehiclesInPlay(); }

    SceneObject* player = nullptr;
    SceneObject* first = nullptr;
};

TEST_F(Spawning, ThePoolIsMadeAtOnceHiddenUnderTheTrafficParent) {
    TrafficSpawner& manager = Manager(40, {BareTemplate("Car"), BareTemplate("Bus")});
    ASSERT_EQ(manager.spawnedVehicles.size(), 40u);
    EXPECT_EQ(manager.numberOfVehicles(), 40);
    SceneObject* parent = engine.Find("AI");
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->transform().position(), Vector3::zero());
    std::set<std::string> kinds;
    for (const Ref<SceneObject>& vehicle : manager.spawnedVehicles) {
        EXPECT_FALSE(vehicle->activeSelf());
        EXPECT_EQ(vehicle->transform().parent(), &parent->transform());
        EXPECT_NE(vehicle->GetComponent<TrafficVehicle>(), nullptr);
        // The first three letters give the kind, whatever follows them in a copy's name. If both
        // templates are equally likely, 40 draws miss one of them about once in 550 billion runs.
        kinds.insert(vehicle->name.substr(0, 3));
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"Car", "Bus"})) << "the mix is drawn from every template";
}

TEST_F(Spawning, TheFirstTickComesAfterTheStartTime) {
    SpawnPoint({0, 0, 80}, first);
    TrafficSpawner& manager = Manager(1);
    // The scene starts in the first frame, at 1/60 s; the first tick is due 1.5 s later.
    RunSeconds(1.5);
    // At 60 frames a second, 1.5 s is 90 frames. The start falls in the first of them, so the 90th
    // is 89/60 s after it, just short of the tick, and the 91st is exactly 1.5 s after it.
    EXPECT_EQ(Shown(manager), 0) << "just before 1.5 s after the start";
    RunFrames(1);
    EXPECT_EQ(Shown(manager), 1) << "1.5 s after the start";
    EXPECT_EQ(Count(TrafficEvents::kSpawn.Name()), 1);
    EXPECT_EQ(TrafficStats::Current().spawned, 1);
}

TEST_F(Spawning, ASpawnedVehicleStandsOnThePointFacingItsFirstNode) {
    // Off the straight line the two ways of facing differ clearly. From the point the node lies
    // towards (30, 0, 30), while the node itself faces its next one towards (-30, 0, 30), so the
    // two expected directions are 90 degrees apart.
    first->transform().SetPosition({30, 0, 110});
    NodeOf(*first).Overlay_Me(); // faces its next node
    for (bool lookAt : {true, false}) {
        SCOPED_TRACE(lookAt);
        TrafficSpawnPoint& point = SpawnPoint({0, 0, 80}, first);
        TrafficSpawner& manager = Manager(1);
        manager.Lookat = lookAt;
        RunFrames(1);
        manager.ManageSpawnAI();
        SceneObject& vehicle = *manager.spawnedVehicles[0];
        ASSERT_TRUE(vehicle.activeSelf());
        EXPECT_EQ(vehicle.transform().position(), point.transform().position());
        const Vector3 expected = lookAt ? first->transform().position() - point.transform().position()
                                        : first->transform().forward();
        EXPECT_NEAR(Vector3::Angle(vehicle.transform().forward(), expected), 0, 0.05f);
        EXPECT_EQ(AiOf(vehicle).TargetNode.get(), first);
        // Both passes must start alike, or the second could use the first one's point. The vehicle
        // hangs under the traffic parent and not under the spawner, so it has to be destroyed
        // separately.
        Object::Destroy(point.gameObject());
        Object::Destroy(manager.gameObject());
        Object::Destroy(vehicle);
        RunFrames(1);
    }
}

TEST_F(Spawning, ComingBackAVehicleForgetsItsLightAndStopButKeepsItsRoute) {
    SpawnPoint({0, 0, 80}, first);
    TrafficSpawner& manager = Manager(1);
    RunFrames(1);
    TrafficVehicle& ai = AiOf(*manager.spawnedVehicles[0]);
    auto& light = engine.CreateObject("Light").AddComponent<TrafficLight>();
    SceneObject& remembered = Node({50, 0, 50}, "Remembered");
    ai.trafficlightctrl = light;
    // The pooled vehicle is given leftovers of an earlier drive while it is still hidden, each
    // different from what a spawn should leave, so a field that is not reset shows up.
    ai.Stop = ai.Trafficlightbraking = ai.AngleBraking = ai.callsensor = ai.returntriggerstay = true;
    ai.TriggerObject = *player;
    ai.topspeed = 0;
    ai.Brakemul = 1;
    ai.NextTarget = remembered;
    ai.forcereturnspeed = ai.SpeedClamped = true;
    // With a pool of one, this tick can draw no other vehicle than the one prepared above.
    manager.ManageSpawnAI();
    EXPECT_FALSE(ai.trafficlightctrl);
    EXPECT_FALSE(ai.Stop);
    EXPECT_FALSE(ai.Trafficlightbraking);
    EXPECT_FALSE(ai.AngleBraking);
    EXPECT_FALSE(ai.callsensor);
    EXPECT_FALSE(ai.returntriggerstay);
    EXPECT_FALSE(ai.TriggerObject);
    EXPECT_EQ(ai.topspeed, ai.backuptopspeed);
    EXPECT_EQ(ai.Brakemul, 0.f);
    EXPECT_EQ(ai.NextTarget.get(), &remembered) << "what a spawn does not reset stays";
    EXPECT_TRUE(ai.forcereturnspeed);
    EXPECT_TRUE(ai.SpeedClamped);
}

TEST_F(Spawning, WithTheWholePoolInPlayTicksSpawnNothing) {
    SpawnPoint({0, 0, 80}, first);
    SpawnPoint({0, 0, -80}, first);
    TrafficSpawner& manager = Manager(2);
    RunFrames(1);
    for (auto& vehicle : manager.spawnedVehicles)
        vehicle->SetActive(true);
    // The draw is random, so a single quiet tick would prove little. Both points are free, which
    // leaves the lack of a hidden vehicle as the reason that nothing spawns.
    for (int i = 0; i < 20; ++i)
        manager.ManageSpawnAI();
    EXPECT_EQ(Count(TrafficEvents::kSpawn.Name()), 0);
}

TEST_F(Spawning, ATickThatDrawsAVehicleInPlaySpawnsNoneThoughOthersWait) {
    SpawnPoint({0, 0, 80}, first);
    TrafficSpawner& manager = Manager(2);
    RunFrames(1);
    SceneObject& inPlay = *manager.spawnedVehicles[0];
    SceneObject& waiting = *manager.spawnedVehicles[1];
    inPlay.SetActive(true);
    // One of two entries is hidden, so about 200 of the 400 ticks should spawn. The standard
    // deviation of that share is 0.025, so the tolerance of 0.1 is four of them and a chance
    // failure is rare.
    constexpr int kTicks = 400;
    int spawned = 0;
    for (int i = 0; i < kTicks; ++i) {
        manager.ManageSpawnAI();
        if (waiting.activeSelf())
            ++spawned;
        // Hidden again after each tick, so that every draw meets the same pool: one vehicle in
        // play and one waiting.
        waiting.SetActive(false);
    }
    EXPECT_NEAR(static_cast<double>(spawned) / kTicks, 0.5, 0.1)
        << "only ticks that draw the hidden one spawn";
    EXPECT_TRUE(inPlay.activeSelf());
}

TEST_F(Spawning, SpawnPointsFarFromThePlayerAreNotUsed) {
    TrafficSpawnPoint& point = SpawnPoint({0, 0, 701}, first);
    TrafficSpawner& manager = Manager(1);
    RunFrames(1);
    for (int i = 0; i < 10; ++i)
        manager.ManageSpawnAI();
    EXPECT_EQ(Shown(manager), 0);
    // The player stands at the origin, so the two positions lie one unit to either side of the
    // limit of 700. The distance is measured at the tick, and a point that moves into range is
    // used without a new spawner.
    point.transform().SetPosition({0, 0, 699});
    manager.ManageSpawnAI();
    EXPECT_EQ(Shown(manager), 1);
}

// The distances lie one unit to either side of the radius of 50. CanSpawn and greater come out as
// opposites: at 49 the point is blocked and greater is set, at 51 it is the other way round.
TEST_F(Spawning, ASpawnPointNearThePlayerIsBlockedFromTheNextPhysicsStep) {
    for (float apart : {49.f, 51.f}) {
        SCOPED_TRACE(apart);
        TrafficSpawnPoint& point = SpawnPoint({0, 0, apart}, first);
        RunSteps(1);
        EXPECT_EQ(point.CanSpawn, apart > 50);
        EXPECT_EQ(point.greater, apart < 50);
        Object::Destroy(point.gameObject());
        RunFrames(1);
    }
}

// Two things block this point at first: the player, 30 away, and the probe inside its volume. The
// probe is given no tag and blocks all the same. Moving the player to z -100 puts it 130 away and
// lifts the first block, and the flag is then shared by the distance check and the contact
// reports, where the later writer wins.
TEST_F(Spawning, ThePlayerLeavingTheRadiusFreesThePointEvenWithSomethingInside) {
    TrafficSpawnPoint& point = SpawnPoint({0, 0, 30}, first);
    SceneObject& probe = engine.CreateObject("Probe");
    probe.transform().SetPosition({0, 1, 30});
    probe.AddComponent<Rigidbody>().useGravity = false;
    probe.AddComponent<BoxCollider>();
    RunSteps(2);
    ASSERT_FALSE(point.CanSpawn);
    player->transform().SetPosition({0, 0, -100});
    point.FixedUpdate(); // the point's own check, before the contact reports of the step
    EXPECT_TRUE(point.CanSpawn) << "usable at once when the player leaves the radius";
    RunSteps(1);
    EXPECT_FALSE(point.CanSpawn) << "the collider's next report blocks it again";
    // At z 300 the probe is far outside the volume, which ends at z 34, so no report blocks the
    // point any more.
    probe.transform().SetPosition({0, 1, 300});
    RunSteps(2);
    EXPECT_TRUE(point.CanSpawn);
    // The point still holds the last collider's object after it has left, so a set obj does not
    // mean that the volume is occupied.
    EXPECT_EQ(point.obj.get(), &probe);
}

TEST_F(Spawning, ARemovalVolumeDestroysOnlyTrafficColliders) {
    SceneObject& volume = engine.CreateObject("DestroyAi");
    auto& box = volume.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {10, 4, 10};
    volume.AddComponent<TrafficRemovalZone>();
    auto probe = [&](const std::string& tag) -> SceneObject& {
        SceneObject& body = engine.CreateObject(tag);
        body.tag = tag;
        body.transform().SetPosition({0, 1, 0});
        body.AddComponent<Rigidbody>().useGravity = false;
        body.AddComponent<BoxCollider>();
        return body;
    };
    // Held as a Ref, which turns false once its object is destroyed; a plain reference could not
    // be asked that.
    Ref<SceneObject> traffic = &probe("AIVehicle");
    Ref<SceneObject> other = &probe("Player");
    // The step brings the contact report that orders the destruction, and the frame after it
    // carries it out.
    RunSteps(1);
    RunFrames(1);
    EXPECT_FALSE(traffic);
    EXPECT_TRUE(other);
    EXPECT_EQ(Count(TrafficEvents::kDestroyed.Name()), 1);
    EXPECT_EQ(TrafficStats::Current().destroyed, 1);
}

TEST_F(Spawning, ADestroyedPoolEntryIsNeverShownAgain) {
    SpawnPoint({0, 0, 80}, first);
    TrafficSpawner& manager = Manager(1);
    RunFrames(1);
    // The entry stays in the list as a dead reference, so the size is still 1 and the ticks below
    // have to pass over it without touching it.
    Object::Destroy(*manager.spawnedVehicles[0]);
    RunFrames(1);
    for (int i = 0; i < 5; ++i)
        manager.ManageSpawnAI();
    EXPECT_EQ(manager.spawnedVehicles.size(), 1u);
    EXPECT_EQ(Count(TrafficEvents::kSpawn.Name()), 0);
}

// Mends: the spawn cycle of a scene without templates, or with a spawn point that names no first
// node, must neither crash nor put a vehicle in play that has nowhere to go.
TEST_F(Spawning, AnEmptyTemplateListGivesAnEmptyPoolAndQuietTicks) {
    SpawnPoint({0, 0, 80}, first);
    TrafficSpawner& manager = Manager(10, {});
    EXPECT_TRUE(manager.spawnedVehicles.empty());
    // Three seconds take the scene past the first tick at 1.5 s, so the timed path is tried as
    // well as the direct call below.
    RunSeconds(3);
    manager.ManageSpawnAI();
    EXPECT_EQ(Count(TrafficEvents::kSpawn.Name()), 0);
}

TEST_F(Spawning, ATickWithNoSpawnPointNearSpawnsNothing) {
    TrafficSpawner& manager = Manager(3);
    RunSeconds(3);
    manager.ManageSpawnAI();
    EXPECT_EQ(Shown(manager), 0);
}

TEST_F(Spawning, ASpawnPointWithoutAFirstNodeIsPassedOver) {
    SpawnPoint({0, 0, 80}, nullptr);
    TrafficSpawner& manager = Manager(3);
    RunSeconds(3);
    // The point lies in range and the pool is full of hidden vehicles, so the missing first node
    // alone holds the spawn back. The vehicles must also have been given no target along the way.
    EXPECT_EQ(Shown(manager), 0);
    for (const Ref<SceneObject>& vehicle : manager.spawnedVehicles)
        EXPECT_FALSE(AiOf(*vehicle).TargetNode);
}

TEST_F(Spawning, TheManagerHandsItsSettingsToEverySpawnPoint) {
    TrafficSpawnPoint& point = SpawnPoint({0, 0, 80}, first);
    // Built by hand and not through Manager(), because these settings too must be in place before
    // the spawner wakes.
    engine.BeginBuild();
    auto& manager = engine.CreateObject("Spawner").AddComponent<TrafficSpawner>();
    manager.vehicles = {BareTemplate("Car")};
    manager.m_DistApartFromPlayer = 33;
    manager.LineOfSight = 120;
    manager.m_SpawnAngle = 40;
    manager.distanceapart = 12;
    engine.EndBuild();
    // The points are collected during the wake. The values are read after one more frame, by which
    // time they have been handed over and the player has been found.
    ASSERT_EQ(manager.spawnpoints.size(), 1u);
    RunFrames(1);
    EXPECT_EQ(point.m_DistApartFromPlayer, 33.f);
    EXPECT_EQ(point.LineOfSight, 120.f);
    EXPECT_EQ(point.m_SpawnAngle, 40.f);
    EXPECT_EQ(point.distanceapart, 12.f);
    EXPECT_EQ(manager.player.get(), player);
}

// While add is set, remove waits and stays set, so the second call needs no new command. Once
// carried out it clears itself together with the target.
TEST_F(Spawning, TheSpawnPointsRemoveCommandClearsItsFirstNode) {
    TrafficSpawnPoint& point = SpawnPoint({0, 0, 80}, first);
    point.remove = true;
    point.add = true;
    point.OnDrawGizmos();
    EXPECT_TRUE(point.TargetNode) << "not while the add command is up";
    point.add = false;
    point.OnDrawGizmos();
    EXPECT_FALSE(point.TargetNode);
    EXPECT_FALSE(point.remove);
}

} // namespace
} // namespace kerbside::test
