/*
 * Loads the whole city and checks its traffic, first as built and then in motion. SetUp prepares
 * the services that loading relies on, and a test then calls Load itself, so that it can change
 * the shared TrafficBuilder defaults beforehand. The static tests walk the road nodes, the vehicle
 * pool, the lights and the spawn points right after loading. The others run one to two minutes of
 * simulated play at 60 frames a second and sample the vehicles in the spawner's pool, skipping
 * those that are inactive. Events whose names begin with "traffic_" are tallied in a map for the
 * checks on spawning and on stopping at lights.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>

#include "core/Engine.hpp"
#include "core/EventLog.hpp"
#include "core/Input.hpp"
#include "core/MemorySettingsStore.hpp"
#include "core/Random.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/SphereCollider.hpp"
#include "scenes/CityScene.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/PedestrianCrowd.hpp"
#include "scenes/RoadNodePlan.hpp"
#include "scenes/TrafficBuilder.hpp"
#include "services/OperatorSettings.hpp"
#include "traffic/JunctionController.hpp"
#include "traffic/RoadNode.hpp"
#include "traffic/RoadNodeChain.hpp"
#include "traffic/TrafficManager.hpp"
#include "traffic/TrafficRemovalZone.hpp"
#include "traffic/TrafficSpawner.hpp"
#include "traffic/TrafficStats.hpp"
#include "traffic/TrafficVehicle.hpp"

namespace kerbside {
namespace {

// The city with traffic, headless, as the game builds it.
class TrafficScene : public testing::Test {
  protected:
    void SetUp() override {
        SettingsStore::Install(&store);
        Input::Reset();
        std::string error;
        OperatorSettings::Load(GameScenes::DefaultOperatorSettingsPath(), error);
        GameScenes::RegisterAll();
        TrafficStats::Current().Reset();
        Random::Seed(5);
        // The sink holds a pointer to this fixture, so it has to be removed before the fixture
        // goes. Searching backwards from position 0 can match only at the start of the name, which
        // makes it a prefix test.
        m_sink = EventLog::AddSink([this](const EventLog::Event& e) {
            if (e.name.rfind("traffic_", 0) == 0)
                ++counts[e.name];
        });
    }
    // Kept apart from SetUp because building the scene reads the TrafficBuilder defaults, which
    // some tests change first, and because one test loads scene 1 instead. Physics is installed
    // before the scene, whose objects carry colliders and bodies.
    void Load() {
        engine = std::make_unique<Engine>();
        Physics::Install(*engine);
        engine->LoadSceneNow(2);
        manager = engine->FindComponent<TrafficSpawner>();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        // The engine goes first, while the event sink and the settings store are still in place
        // for anything its objects do as they are destroyed. The store is a member of this
        // fixture, so it must be uninstalled before the fixture ends.
        engine.reset();
        EventLog::RemoveSink(m_sink);
        Input::Reset();
        SettingsStore::Install(nullptr);
    }
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i)
            engine->Frame(1.0 / 60);
    }
    std::vector<RoadNode*> Nodes() const { return engine->FindComponents<RoadNode>(); }

    MemorySettingsStore store;
    std::unique_ptr<Engine> engine;
    TrafficSpawner* manager = nullptr;
    std::map<std::string, int> counts;

  private:
    int m_sink = 0;
};

TEST_F(TrafficScene, TheSceneWithoutTrafficHasNone) {
    engine = std::make_unique<Engine>();
    Physics::Install(*engine);
    engine->LoadSceneNow(1);
    EXPECT_EQ(engine->FindComponent<TrafficSpawner>(true), nullptr);
    EXPECT_TRUE(engine->FindComponents<RoadNode>(true).empty());
}

// Walks the nodes twice: once over all of them for their own links, and once along each road's
// chain for the order and the names. The facing check allows half a degree, and a node without a
// next node is not checked for its facing.
TEST_F(TrafficScene, EveryNodeIsTaggedFacesItsNextNodeAndIsNamedByItsPlaceOnItsRoad) {
    Load();
    const auto nodes = Nodes();
    ASSERT_GT(nodes.size(), 500u);
    int junctions = 0;
    for (RoadNode* node : nodes) {
        SceneObject& object = node->gameObject();
        EXPECT_EQ(object.tag, "Nodes");
        EXPECT_NE(object.GetComponent<BoxCollider>(), nullptr) << "a node carries its trigger volume";
        if (node->NextNode) {
            const Vector3 toNext = node->NextNode->transform().position() - object.transform().position();
            EXPECT_LT(Vector3::Angle(object.transform().forward(), toNext), 0.5f) << object.name;
        }
        for (const Ref<SceneObject>& turn : node->ConnectedNode) {
            ASSERT_TRUE(turn);
            EXPECT_NE(turn->GetComponent<RoadNode>(), nullptr) << "every turn is a road node";
        }
        junctions += node->IsJunction();
    }
    EXPECT_GT(junctions, 100);
    for (RoadNodeChain* road : engine->FindComponents<RoadNodeChain>()) {
        ASSERT_FALSE(road->nodelist.empty());
        // The number in a name is the index in the road's list, starting at Node0 on every road,
        // so names repeat between roads and do not identify a node in the scene.
        for (std::size_t i = 0; i < road->nodelist.size(); ++i)
            EXPECT_EQ(road->nodelist[i]->name, "Node" + std::to_string(i));
        EXPECT_EQ(road->lastnodepos, road->nodelist.back()->transform().position());
    }
    SceneObject* editor = engine->Find("SceneManager");
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(editor->GetComponent<NodeEditor>(), nullptr);
}

TEST_F(TrafficScene, FromAnyNodeTheGraphLeadsAlmostEverywhereAndEndsOnlyAtRemovalVolumes) {
    Load();
    const auto nodes = Nodes();
    // Links between nodes refer to scene objects, so the search below needs this map to get from
    // an object back to its road node.
    std::map<const SceneObject*, const RoadNode*> byObject;
    for (RoadNode* node : nodes)
        byObject[&node->gameObject()] = node;
    // Dead ends lie just short of a removal volume.
    std::vector<Vector3> volumes;
    for (TrafficRemovalZone* volume : engine->FindComponents<TrafficRemovalZone>())
        volumes.push_back(volume->transform().position());
    int deadEnds = 0;
    for (RoadNode* node : nodes) {
        if (!node->IsDeadEnd())
            continue;
        ++deadEnds;
        // Starts far beyond any real distance, so a scene without removal volumes fails the check
        // below instead of passing it.
        float nearest = 1e9f;
        for (Vector3 v : volumes)
            nearest = std::fmin(nearest, Vector3::Distance(v, node->transform().position()));
        EXPECT_LT(nearest, 8.f) << "a dead end has a removal volume just past it";
    }
    EXPECT_GT(deadEnds, 0) << "the closed districts' entry streets end in dead ends";
    // Breadth first along NextNode and the turns.
    std::set<const SceneObject*> reached;
    // The search starts from the first node only. It follows links in their driving direction, so
    // a node that merely leads into the reached part does not count as reached.
    std::deque<const SceneObject*> open{&nodes.front()->gameObject()};
    while (!open.empty()) {
        const SceneObject* at = open.front();
        open.pop_front();
        // A node may be queued several times before its turn comes. It is marked when taken out,
        // and later copies are skipped here, which also ends the search on roads that form a loop.
        if (!reached.insert(at).second)
            continue;
        const RoadNode* node = byObject[at];
        if (node->NextNode)
            open.push_back(node->NextNode.get());
        for (const Ref<SceneObject>& turn : node->ConnectedNode)
            open.push_back(turn.get());
    }
    // A few nodes may be out of reach of the starting node, so 95 percent is asked for and not
    // all.
    EXPECT_GT(static_cast<double>(reached.size()), 0.95 * static_cast<double>(nodes.size()));
}

TEST_F(TrafficScene, ThePoolHoldsCarsVansAndBusesUnderTheTrafficParent) {
    Load();
    SceneObject* parent = engine->Find("AI");
    ASSERT_NE(parent, nullptr);
    // The pool is filled to its limit during loading, so no frame has to run before this check.
    ASSERT_EQ(static_cast<int>(manager->spawnedVehicles.size()), manager->MaxAllowedVehicles);
    struct Seen {
        float torque, mass, length;
    };
    std::map<std::string, Seen> models;
    // Torque, mass and length are compared between the builder's model descriptions, not between
    // spawned vehicles. All three must grow from car to van to bus.
    for (const TrafficVehicleBuilder::Model& m :
         {TrafficVehicleBuilder::Car(), TrafficVehicleBuilder::Van(), TrafficVehicleBuilder::Bus()})
        models[m.name] = {m.engineTorque, m.mass, m.bodySize.z};
    EXPECT_LT(models["Car"].torque, models["Van"].torque);
    EXPECT_LT(models["Van"].torque, models["Bus"].torque);
    EXPECT_LT(models["Car"].mass, models["Van"].mass);
    EXPECT_LT(models["Van"].mass, models["Bus"].mass);
    EXPECT_LT(models["Car"].length, models["Van"].length);
    EXPECT_LT(models["Van"].length, models["Bus"].length);
    EXPECT_EQ(manager->vehicles.size(), TrafficBuilder::VehicleTemplates().size());

    for (const Ref<SceneObject>& vehicle : manager->spawnedVehicles) {
        EXPECT_EQ(vehicle->transform().parent(), &parent->transform());
        EXPECT_EQ(vehicle->tag, "AIVehicle");
        EXPECT_NE(vehicle->GetComponent<Collider>(), nullptr) << "its own collider carries the tag";
        TrafficVehicle* ai = vehicle->GetComponent<TrafficVehicle>();
        ASSERT_NE(ai, nullptr);
        EXPECT_EQ(ai->frontwheel.size(), 2u);
        EXPECT_EQ(ai->rearwheel.size(), 2u);
        EXPECT_GT(ai->EngineTorque, 0);
        // One matching sensor is enough. It has to be a trigger sphere with the vehicle tag whose
        // centre lies more than 2 m forward, which tells it from other spheres on the vehicle.
        bool sensorAhead = false;
        for (SphereCollider* sensor : vehicle->GetComponentsInChildren<SphereCollider>(true))
            sensorAhead = sensorAhead || (sensor->isTrigger && sensor->gameObject().CompareTag("AIVehicle") &&
                                          sensor->center->z > 2);
        EXPECT_TRUE(sensorAhead) << vehicle->name;
    }
}

TEST_F(TrafficScene, TheMainCrossingsHaveLightsInTwoGroupsEach) {
    Load();
    const auto points = engine->FindComponents<JunctionController>();
    ASSERT_GE(points.size(), 4u);
    for (JunctionController* point : points) {
        ASSERT_EQ(point->managers.size(), 2u);
        for (const Ref<TrafficLightGroup>& group : point->managers) {
            // The controller knows its groups by their base type, so a cast is needed to reach the
            // list of lights.
            auto* manager = dynamic_cast<TrafficManager*>(group.get());
            ASSERT_NE(manager, nullptr);
            EXPECT_EQ(manager->trafficlights.size(), 2u);
            for (const Ref<TrafficLight>& light : manager->trafficlights) {
                // The zone is looked for among the light's children: a trigger box with the tag by
                // which TrafficQueryTest also sets up its zones.
                bool zone = false;
                for (BoxCollider* box : light->gameObject().GetComponentsInChildren<BoxCollider>())
                    zone = zone || (box->isTrigger && box->gameObject().CompareTag("TrafficLight"));
                EXPECT_TRUE(zone);
                EXPECT_TRUE(light->redLamp && light->yellowLamp && light->greenLamp);
                EXPECT_FALSE(light->redLamp->gameObject().isStatic) << "the lamps change colour";
            }
        }
    }
}

TEST_F(TrafficScene, EverySpawnPointSendsItsVehiclesToANodeAheadOnItsRoad) {
    Load();
    const auto points = engine->FindComponents<TrafficSpawnPoint>();
    ASSERT_GT(points.size(), 50u);
    for (TrafficSpawnPoint* point : points) {
        ASSERT_TRUE(point->TargetNode);
        const Vector3 ahead = point->TargetNode->transform().position() - point->transform().position();
        EXPECT_GT(ahead.magnitude(), 8.f) << "beyond where it would count as reached at once";
        // The spawn point itself must face its target within a degree, so a vehicle that takes
        // over its heading starts out along the road.
        EXPECT_LT(Vector3::Angle(point->transform().forward(), ahead), 1.f);
    }
}

// People wait on the kerb at the zebras of the junctions with lights and cross only in the
// junction's crossing time, when every light is red: no traffic car is on a zebra while someone
// walks it, and everyone gets over a few times in two minutes.
TEST_F(TrafficScene, PeopleCrossAtTheLitJunctionsOnlyWhileTheTrafficIsHeld) {
    // The defaults are shared by all tests in the program. They are copied, changed for this one
    // load and put back right after it, so later tests see the usual values.
    TrafficBuilder::Settings saved = TrafficBuilder::Defaults();
    TrafficBuilder::Defaults().nearestSpawnDistance = 320;
    TrafficBuilder::Defaults().recycleDistance = 0;
    Load();
    TrafficBuilder::Defaults() = saved;
    const PedestrianCrowd* crowd = engine->FindComponent<PedestrianCrowd>();
    ASSERT_NE(crowd, nullptr);
    // Walkers with a negative crossing belong to no zebra and are left out. Indices are kept
    // instead of pointers, and the walker is looked up anew in each frame.
    std::vector<size_t> crossers;
    for (size_t i = 0; i < crowd->walkers().size(); ++i)
        if (crowd->walkers()[i].crossing >= 0)
            crossers.push_back(i);
    ASSERT_GE(crossers.size(), 8u) << "a walker at each zebra of the lit junctions";
    std::map<const JunctionController*, double> lastWalkTime;
    // Everyone starts as waiting, so a walker who already stands at the kerb in the first frame is
    // not counted as having crossed.
    std::vector<bool> wasWaiting(crowd->walkers().size(), true);
    int crossingsMade = 0, onRoadOutsideWalkTime = 0, carsOnAWalkedZebra = 0;
    double now = 0;
    for (int frame = 0; frame < 120 * 60; ++frame) {
        engine->Frame(1.0 / 60);
        now += 1.0 / 60;
        for (size_t i : crossers) {
            const PedestrianCrowd::Walker& w = crowd->walkers()[i];
            const JunctionController* signal = crowd->SignalOf(w);
            ASSERT_NE(signal, nullptr);
            // Noted before the waiting walkers are skipped, so the time of the last walk phase
            // stays current even if nobody is on the road yet.
            if (signal->walking())
                lastWalkTime[signal] = now;
            // A crossing counts when a walker goes from walking to waiting, that is on arrival at
            // the kerb, and not when it sets out.
            crossingsMade += w.waiting && !wasWaiting[i];
            wasWaiting[i] = w.waiting;
            if (w.waiting)
                continue;
            // Far from the camera a walker moves in steps of a few frames.
            if (!lastWalkTime.count(signal) || now - lastWalkTime[signal] > 0.25)
                ++onRoadOutsideWalkTime;
            // The distance is taken to the vehicle's position, not to its outline, and every frame
            // in which a car is too near adds to the count.
            const Vector3 at = crowd->PositionOf(w);
            for (const Ref<SceneObject>& vehicle : manager->spawnedVehicles)
                if (vehicle && vehicle->activeSelf() &&
                    Vector3::Distance(vehicle->transform().position(), at) < 2.5f)
                    ++carsOnAWalkedZebra;
        }
    }
    EXPECT_EQ(onRoadOutsideWalkTime, 0);
    EXPECT_EQ(carsOnAWalkedZebra, 0);
    // More crossings than walkers means more than one each on average. It does not prove that
    // every single walker got across.
    EXPECT_GT(crossingsMade, static_cast<int>(crossers.size()));
}

TEST_F(TrafficScene, ThePoolSizeIsSceneDataAToolMayChange) {
    TrafficBuilder::Settings saved = TrafficBuilder::Defaults();
    TrafficBuilder::Defaults().maxAllowedVehicles = 30;
    Load();
    // The check below reads the pool that was built during Load, so restoring the defaults first
    // does not affect it.
    TrafficBuilder::Defaults() = saved;
    EXPECT_EQ(manager->spawnedVehicles.size(), 30u);
}

TEST_F(TrafficScene, AMinuteOfTrafficKeepsVehiclesInPlayOnTheStreetsAndAtTheLights) {
    // The lit crossings lie a few hundred metres from the taxi's start, and traffic is spawned
    // round the player: spawned as widely as vehicles stay in play, the lights get their share.
    TrafficBuilder::Settings saved = TrafficBuilder::Defaults();
    TrafficBuilder::Defaults().nearestSpawnDistance = 320;
    TrafficBuilder::Defaults().recycleDistance = 0;
    Load();
    TrafficBuilder::Defaults() = saved;
    // The plan is worked out from the same city layout as the scene and gives the lanes against
    // which the vehicles' positions are measured.
    const RoadNodePlan plan(CityScene::Layout(), {0});
    float worstOffRoad = 0;
    // Positions are sampled once a second, so a short excursion between two samples goes unseen.
    for (int second = 0; second < 60; ++second) {
        RunFor(1);
        for (const Ref<SceneObject>& vehicle : manager->spawnedVehicles) {
            if (!vehicle || !vehicle->activeSelf())
                continue;
            const Vector3 p = vehicle->transform().position();
            float nearest = 1e9f;
            for (const RoadNodePlan::Lane& lane : plan.Lanes()) {
                const Vector3 ab = lane.end - lane.start;
                // Finds the point of the lane nearest to the vehicle. For a lane from (0, 0, 0) to
                // (100, 0, 0) and a vehicle at (30, 0, 2), the dot product of 3000 over 10000
                // gives t = 0.3 and a distance of 2. Clamping t keeps the point between the lane's
                // ends, and a lane of no length uses its start, which avoids dividing by zero.
                const float t =
                    ab.sqrMagnitude() > 0
                        ? std::fmax(0.f, std::fmin(1.f, Vector3::Dot(p - lane.start, ab) / ab.sqrMagnitude()))
                        : 0.f;
                Vector3 q = lane.start + ab * t;
                // Takes height out of the measure, so slopes and the height of a vehicle's origin
                // do not count as being off the road.
                q.y = p.y;
                nearest = std::fmin(nearest, Vector3::Distance(p, q));
            }
            // Keeps the worst value over all vehicles and all samples, so a single stray vehicle
            // is enough to fail the limit of 7 m.
            worstOffRoad = std::fmax(worstOffRoad, nearest);
        }
    }
    const TrafficStats& stats = TrafficStats::Current();
    // These bounds are lower limits for a lively scene, not exact results, so tuning the traffic
    // may shift the numbers without breaking the test.
    EXPECT_GE(stats.InPlayAverage(), 6);
    EXPECT_GE(stats.inPlayMax, 8);
    EXPECT_GE(counts["traffic_spawn"], 8);
    EXPECT_GE(counts["traffic_red_stop"], 1) << "vehicles stop at red";
    EXPECT_GE(counts["traffic_green_go"], 1) << "and drive on at green";
    EXPECT_GT(stats.stoppedAtRedSeconds, 1) << "and stand there a while";
    EXPECT_LT(worstOffRoad, 7.f) << "vehicles keep to the streets";
}

// Spawned round the player and both ways, the streets are busy: at each of the two junctions nearest the
// taxi's start cars keep driving through over a minute of play (after the first cars have had time to
// arrive); a junction with lights holds each way for its red, so the gaps there are a light's cycle.
TEST_F(TrafficScene, CarsKeepPassingTheJunctionsNearThePlayer) {
    TrafficBuilder::Settings saved = TrafficBuilder::Defaults();
    TrafficBuilder::Defaults().maxAllowedVehicles = 24;
    TrafficBuilder::Defaults().nearestSpawnDistance = 130;
    TrafficBuilder::Defaults().spawnBothWays = true;
    TrafficBuilder::Defaults().clearOfPlayer = 35;
    Load();
    TrafficBuilder::Defaults() = saved;
    const SceneObject* player = engine->FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    // The start is taken before any frame runs, so the choice of junctions does not depend on how
    // the player's car moves later.
    const Vector3 start = player->transform().position();
    const RoadNodePlan plan(CityScene::Layout(), {0});
    std::vector<Vector3> near;
    const auto& junctions = CityScene::Layout().Junctions();
    // A layout junction with fewer than three roads is a dead end or a mere bend, so it is passed
    // over.
    for (int j = 0; j < static_cast<int>(junctions.size()); ++j)
        if (plan.Degree(j) >= 3)
            near.push_back(junctions[static_cast<size_t>(j)].position);
    std::sort(near.begin(), near.end(), [&](Vector3 a, Vector3 b) {
        return Vector3::Distance(a, start) < Vector3::Distance(b, start);
    });
    // Must come before the resize, which would otherwise fill up a short list with made-up
    // positions at the origin.
    ASSERT_GE(near.size(), 2u);
    near.resize(2);

    // Seconds, seconds and metres. Passes are recorded from second 10 to second 70, within a
    // circle of 9 m round each junction.
    const double warmUp = 10, minute = 60, radius = 9;
    std::vector<std::vector<double>> passes(near.size());
    std::vector<std::set<const SceneObject*>> inside(near.size());
    for (int frame = 0; frame < static_cast<int>((warmUp + minute) * 60); ++frame) {
        engine->Frame(1.0 / 60);
        const double now = frame / 60.0;
        for (size_t j = 0; j < near.size(); ++j) {
            // Built afresh in each frame and compared with the set of the frame before, so a car
            // counts once as it enters the circle, however long it stands there. During the
            // warm-up the sets are kept up to date but nothing is recorded, so a car already
            // inside at second 10 is not taken for a new arrival.
            std::set<const SceneObject*> now_inside;
            for (const Ref<SceneObject>& vehicle : manager->spawnedVehicles) {
                if (!vehicle || !vehicle->activeSelf())
                    continue;
                Vector3 offset = vehicle->transform().position() - near[j];
                offset.y = 0;
                if (offset.magnitude() < radius) {
                    now_inside.insert(vehicle.get());
                    if (!inside[j].count(vehicle.get()) && now >= warmUp)
                        passes[j].push_back(now);
                }
            }
            inside[j] = now_inside;
        }
    }
    for (size_t j = 0; j < near.size(); ++j) {
        SCOPED_TRACE("junction " + std::to_string(j) + " at " +
                     std::to_string(Vector3::Distance(near[j], start)) + " m from the start");
        // The ends of the measured minute are added as if cars had passed then, so a quiet start
        // or finish counts as a gap too. Passes at 15 and 40 give gaps of 5, 25 and 30 s, and
        // without any pass the gap is the full 60 s.
        std::vector<double> times = {warmUp};
        times.insert(times.end(), passes[j].begin(), passes[j].end());
        times.push_back(warmUp + minute);
        double longest = 0;
        for (size_t i = 1; i < times.size(); ++i)
            longest = std::max(longest, times[i] - times[i - 1]);
        // The longest gap goes into the test report and onto the console even when the test
        // passes, which shows how close it came to the limit.
        RecordProperty("longest_gap_" + std::to_string(j), std::to_string(longest));
        std::printf("junction %zu: %zu cars passed, longest gap %.1f s\n", j, passes[j].size(), longest);
        // Both limits are needed: six cars in a bunch could still leave a long silence, and evenly
        // spaced gaps of just under 20 s would mean too few cars.
        EXPECT_LE(longest, 20.0);
        EXPECT_GE(passes[j].size(), 6u);
    }
}

} // namespace
} // namespace kerbside
