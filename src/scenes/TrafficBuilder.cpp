/*
 * Turns a road node plan into live traffic objects: roads with their nodes, spawn points, removal
 * volumes and the spawn manager. The second Build overload makes the plan, then runs one
 * TrafficSceneMaker over it, whose steps all write into the same Parts. Roads have to come first,
 * because spawn points take their target from Parts::nodes, which is filled there under the plan's
 * own node numbers. The traffic lights work from the plan alone, and the spawn manager is set up
 * last. The plan and maker are locals of Build, so only Parts and the scene objects outlast it.
 */
#include "scenes/TrafficBuilder.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "core/Engine.hpp"
#include "core/SettingsStore.hpp"
#include "districts/DistrictGate.hpp"
#include "physics/BoxCollider.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/SceneObjectNames.hpp"
#include "traffic/JunctionPassWatch.hpp"
#include "traffic/RoadNode.hpp"
#include "traffic/SpawnRegulation.hpp"
#include "traffic/TrafficRecycler.hpp"

namespace kerbside {
namespace {

// Width, height and depth of a node's trigger. The box centre is raised by half the height, so it
// reaches from the node's position up to 2 m above it.
constexpr Vector3 kNodeVolume{1.5f, 2, 1.5f};
// Measured along the lane and centred on the spawn point, so the volume reaches 4 m ahead of it
// and 4 m behind.
constexpr float kSpawnVolumeLength = 8;
constexpr float kSpawnVolumeHeight = 3;
// A spawned vehicle's first node lies at least this far ahead of its spawn point, beyond where
// it would count as reached at once.
constexpr float kSpawnTargetAhead = 9;
// Share of the lane's length before its first spawn point. On the shortest lane the defaults
// allow, 28 m, the point stands at 9.8 m and its target node must lie at 18.8 m or beyond.
constexpr float kSpawnAlongLane = 0.35f;
// Removal volumes begin this far past a dead end: a vehicle leaves play 5 m before the dead end,
// so only one that missed it meets the volume.
constexpr float kRemovalPastDeadEnd = 3.5f;
// Depth of the volume where no barrier closes the street: it then runs from 3.5 m to 8 m past the
// dead end.
constexpr float kRemovalDepthAtOpenEnd = 4.5f;
constexpr float kRemovalHeight = 3;

// Holds references to everything but its own spawn holder, so the engine, layout, plan, settings
// and parts must outlive it. Use a fresh maker for each build, since the spawn holder is
// remembered from one call to the next.
class TrafficSceneMaker {
  public:
    TrafficSceneMaker(Engine& engine, const CityLayout& layout, const RoadNodePlan& plan,
                      const TrafficBuilder::Settings& settings, TrafficBuilder::Parts& parts)
        : m_engine(engine), m_layout(layout), m_plan(plan), m_settings(settings), m_parts(parts) {}

    // Works in two passes: all nodes are created first and linked afterwards, because a node's
    // next node or turn may belong to a road that is created later.
    void BuildRoads() {
        m_parts.nodes.resize(m_plan.Nodes().size());
        // Indexed like the plan's nodes and needed only until the links are set. The link pass
        // uses each entry without a null check, so each node of the plan has to lie on some lane.
        std::vector<RoadNode*> managers(m_plan.Nodes().size(), nullptr);
        // One road for each lane of a street in each direction, its nodes in driving order. Roads
        // stand at the top of the scene and their nodes carry no markers: every frame's calls walk
        // all of them, so they are kept few, shallow and lean.
        for (const std::vector<int>& lanes : RoadsOf()) {
            const RoadNodePlan::Lane& first = m_plan.Lanes()[lanes.front()];
            SceneObject& road = m_engine.CreateObject(RoadName(first));
            road.transform().SetPosition(first.start);
            m_parts.roadSystems.emplace_back(&road.AddComponent<RoadNodeChain>());
            for (int laneNumber : lanes) {
                for (int index : m_plan.Lanes()[laneNumber].nodes) {
                    const RoadNodePlan::Node& planned = m_plan.Nodes()[index];
                    SceneObject& node = m_engine.CreateObject("Node", &road.transform());
                    node.transform().SetPosition(planned.position);
                    node.transform().SetRotation(Quaternion::LookRotation(planned.direction));
                    auto& volume = node.AddComponent<BoxCollider>();
                    volume.isTrigger = true;
                    volume.size = kNodeVolume;
                    volume.center = {0, kNodeVolume.y / 2, 0};
                    managers[index] = &node.AddComponent<RoadNode>();
                    // Stored under the plan's index, not in order of creation. The links below and
                    // AddSpawnPoint look nodes up by that index.
                    m_parts.nodes[index] = node;
                }
            }
        }
        for (std::size_t i = 0; i < managers.size(); ++i) {
            const RoadNodePlan::Node& planned = m_plan.Nodes()[i];
            // A negative index means that no node follows, so NextNode keeps its default.
            if (planned.next >= 0)
                managers[i]->NextNode = m_parts.nodes[planned.next];
            for (int turn : planned.connected)
                managers[i]->ConnectedNode.push_back(m_parts.nodes[turn]);
        }
        // What the node editor leaves in a saved scene: names, node lists, tags and facings.
        for (const Ref<RoadNodeChain>& road : m_parts.roadSystems)
            road->RefreshOverlay();
        for (RoadNode* node : managers)
            node->Overlay_Me();
    }

    // A spawn point on each stretch of street long enough, in its kerb lane: one way only, the
    // direction alternating from stretch to stretch, or both ways where the scene asks for it.
    void BuildSpawnPoints() {
        // Keyed by stretch of street, so the kerb lanes of both directions come together and the
        // stretches are handled in ascending order.
        std::map<int, std::vector<int>> kerbLanesOf;
        for (std::size_t l = 0; l < m_plan.Lanes().size(); ++l) {
            const RoadNodePlan::Lane& lane = m_plan.Lanes()[l];
            // Lane index 0 is the kerb lane. A lane that does not start at a junction gets no
            // spawn point, and a lane exactly minSpawnLane long still qualifies.
            if (lane.laneIndex == 0 && lane.fromJunction >= 0 && lane.length >= m_settings.minSpawnLane)
                kerbLanesOf[lane.segment].push_back(static_cast<int>(l));
        }
        for (auto& [segment, lanes] : kerbLanesOf) {
            if (m_settings.spawnBothWays) {
                for (int l : lanes)
                    AddSpawnPointsAlong(m_plan.Lanes()[l]);
                continue;
            }
            // Even stretches prefer the forward lane and odd ones the backward lane, which gives
            // the alternation.
            const bool wantForward = segment % 2 == 0;
            // Comparing the two flags with > puts lanes of the wanted direction first. On stretch
            // 3 the backward lane is wanted: its flag is true, the forward lane's is false, so the
            // backward lane is tried first. Lanes with equal flags stay in plan order.
            std::stable_sort(lanes.begin(), lanes.end(), [&](int a, int b) {
                return (m_plan.Lanes()[a].forward == wantForward) >
                       (m_plan.Lanes()[b].forward == wantForward);
            });
            // Stops at the first lane that takes a point. The other direction is the fallback when
            // the preferred lane has no node far enough ahead.
            for (int l : lanes)
                if (AddSpawnPoint(m_plan.Lanes()[l]))
                    break;
        }
    }

    void BuildRemovalVolumes() {
        SceneObject& holder = m_engine.CreateObject("RemovalVolumes");
        for (const RoadNodePlan::Lane& lane : m_plan.Lanes()) {
            if (!m_plan.Nodes()[lane.last()].IsDeadEnd())
                continue;
            const Vector3 deadEnd = m_plan.Nodes()[lane.last()].position;
            const float from = kRemovalPastDeadEnd;
            // Both ends are distances past the dead end. A barrier 10 m away gives a volume from
            // 3.5 m to 9.7 m, which stays 0.3 m short of the barrier.
            const float to = lane.endsAtBarrier ? Vector3::Distance(deadEnd, lane.barrierPoint) - 0.3f
                                                : from + kRemovalDepthAtOpenEnd;
            // Drops volumes too thin to be useful, and also the negative depth a near barrier
            // would give. With the figures above, a barrier less than 4.3 m past the dead end gets
            // no volume.
            if (to - from < 0.5f)
                continue;
            SceneObject& volume =
                m_engine.CreateObject(std::string(SceneObjectNames::kTrafficRemovalZone) + " " +
                                          std::to_string(m_parts.removalVolumes.size()),
                                      &holder.transform());
            // The object stands halfway between the two ends, so the box needs no offset along the
            // lane. For a volume from 3.5 m to 8 m that is 5.75 m past the dead end.
            volume.transform().SetPosition(deadEnd + lane.direction * ((from + to) / 2));
            volume.transform().SetRotation(Quaternion::LookRotation(lane.direction));
            auto& box = volume.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {m_layout.Streets()[lane.street].LaneWidth(), kRemovalHeight, to - from};
            box.center = {0, kRemovalHeight / 2, 0};
            m_parts.removalVolumes.emplace_back(&volume.AddComponent<TrafficRemovalZone>());
        }
    }

    // Puts the spawner and its helpers on one object and hands each helper the same spawner. The
    // settings are copied into the components here, so a later change to the settings does not
    // reach a scene already built.
    void BuildSpawnManager() {
        SceneObject& holder = m_engine.CreateObject("TrafficSpawnManager");
        auto& manager = holder.AddComponent<TrafficSpawner>();
        manager.vehicles = TrafficBuilder::VehicleTemplates();
        manager.MaxAllowedVehicles = m_settings.maxAllowedVehicles;
        manager.NearestSpawnDistance = m_settings.nearestSpawnDistance;
        manager.SpawnRate = m_settings.spawnRate;
        manager.m_DistApartFromPlayer = m_settings.clearOfPlayer;
        manager.SpawnStartTime = m_settings.spawnStartTime;
        auto& regulate = holder.AddComponent<SpawnRegulation>();
        regulate.spawnmanager = manager;
        m_parts.spawnManager = manager;
        // Zero or less leaves the recycler component out altogether.
        if (m_settings.recycleDistance > 0) {
            auto& recycler = holder.AddComponent<TrafficRecycler>();
            recycler.spawnManager = manager;
            recycler.recycleDistance = m_settings.recycleDistance;
            recycler.recycleAheadDistance = m_settings.recycleAheadDistance;
        }
        auto& watch = holder.AddComponent<JunctionPassWatch>();
        watch.spawnManager = manager;
        // Where a lane ends in turns onto other streets.
        std::set<int> junctions;
        // Several lanes run into the same junction; the set keeps each junction once and in
        // ascending order. Junctions whose incoming lanes all end in a node without turns are left
        // out.
        for (const RoadNodePlan::Lane& lane : m_plan.Lanes())
            if (lane.toJunction >= 0 && m_plan.Nodes()[lane.last()].IsJunction())
                junctions.insert(lane.toJunction);
        for (int junction : junctions)
            watch.junctions.push_back(m_layout.Junctions()[static_cast<size_t>(junction)].position);
    }

  private:
    // The plan's lanes grouped by street, direction and lane, each group in driving order.
    std::vector<std::vector<int>> RoadsOf() const {
        // The key orders the roads by street, then backward before forward, then by lane index, so
        // the same plan gives the same order of roads.
        std::map<std::tuple<int, bool, int>, std::vector<int>> groups;
        for (std::size_t l = 0; l < m_plan.Lanes().size(); ++l) {
            const RoadNodePlan::Lane& lane = m_plan.Lanes()[l];
            groups[{lane.street, lane.forward, lane.laneIndex}].push_back(static_cast<int>(l));
        }
        std::vector<std::vector<int>> roads;
        for (auto& [key, lanes] : groups) {
            // One lane's direction serves as the axis for the whole group, which relies on a
            // street running straight.
            const Vector3 along = m_plan.Lanes()[lanes.front()].direction;
            // Sorts by how far each start lies along the driving direction. Starts at x = 0, 60
            // and 30 come out as 0, 30, 60 when driving towards +x, and as 60, 30, 0 when driving
            // towards -x.
            std::sort(lanes.begin(), lanes.end(), [&](int a, int b) {
                return Vector3::Dot(m_plan.Lanes()[a].start, along) <
                       Vector3::Dot(m_plan.Lanes()[b].start, along);
            });
            roads.push_back(lanes);
        }
        return roads;
    }

    std::string RoadName(const RoadNodePlan::Lane& lane) const {
        return "Road " + m_layout.Streets()[lane.street].name + (lane.forward ? " forward " : " back ") +
               std::to_string(lane.laneIndex);
    }

    bool AddSpawnPoint(const RoadNodePlan::Lane& lane) {
        return AddSpawnPoint(lane, lane.length * kSpawnAlongLane);
    }

    // The first point where a single one would stand, then one every `spawnSpacing` metres while
    // its first node still lies on the lane.
    void AddSpawnPointsAlong(const RoadNodePlan::Lane& lane) {
        // On a 100 m lane with 30 m spacing, points stand at 35 m and 65 m; the next, at 95 m,
        // fails because 95 + 9 is past the end. The first point skips that test and leaves the
        // decision to AddSpawnPoint. The spacing must be above zero for the loop to advance.
        const float first = lane.length * kSpawnAlongLane;
        for (float at = first; at == first || at + kSpawnTargetAhead < lane.length;
             at += m_settings.spawnSpacing)
            if (!AddSpawnPoint(lane, at))
                break;
    }

    // Finds the target node before creating anything, so a false result leaves no half-built point
    // in the scene. `at` is in metres from the lane's start.
    bool AddSpawnPoint(const RoadNodePlan::Lane& lane, float at) {
        const int target = FirstNodeBeyond(lane, at + kSpawnTargetAhead);
        if (target < 0)
            return false;
        // Created with the first point and shared by the later ones, so a city without spawn
        // points gets no empty holder.
        if (!m_spawnHolder)
            m_spawnHolder = &m_engine.CreateObject("SpawnPoints");
        SceneObject& point = m_engine.CreateObject("SpawnPoint " + std::to_string(m_parts.spawnPoints.size()),
                                                   &m_spawnHolder->transform());
        point.transform().SetPosition(lane.start + lane.direction * at);
        point.transform().SetRotation(Quaternion::LookRotation(lane.direction));
        auto& volume = point.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {m_layout.Streets()[lane.street].LaneWidth(), kSpawnVolumeHeight, kSpawnVolumeLength};
        volume.center = {0, kSpawnVolumeHeight / 2, 0};
        auto& spawn = point.AddComponent<TrafficSpawnPoint>();
        // Relies on BuildRoads having filled the node list.
        spawn.TargetNode = m_parts.nodes[target];
        m_parts.spawnPoints.emplace_back(&spawn);
        return true;
    }

    // Measures in a straight line from the lane's start, which matches the distance driven as long
    // as the lane is straight. Relies on the lane's nodes being in driving order, so that the
    // first match is also the nearest; -1 means the lane has none that far.
    int FirstNodeBeyond(const RoadNodePlan::Lane& lane, float along) const {
        for (int index : lane.nodes)
            if (Vector3::Distance(m_plan.Nodes()[index].position, lane.start) >= along)
                return index;
        return -1;
    }

    Engine& m_engine;
    const CityLayout& m_layout;
    const RoadNodePlan& m_plan;
    const TrafficBuilder::Settings& m_settings;
    TrafficBuilder::Parts& m_parts;
    SceneObject* m_spawnHolder = nullptr;
};

} // namespace

// The one shared object, created on first use and handed out for changing. A change affects later
// builds that pass no settings of their own.
TrafficBuilder::Settings& TrafficBuilder::Defaults() {
    static Settings settings;
    return settings;
}

// District 0 is open whatever the store holds.
std::set<int> TrafficBuilder::OpenDistricts(const CityLayout& layout) {
    std::set<int> open{0};
    for (const auto& district : layout.Districts()) {
        // A district without a key cannot be opened through the store. A key that was never saved
        // reads as 0, and only the value 1 counts as open.
        const char* key = DistrictGate::KeyOf(district.number);
        if (key && SettingsStore::Current().GetInt(key, 0) == 1)
            open.insert(district.number);
    }
    return open;
}

std::vector<Template> TrafficBuilder::VehicleTemplates() {
    // Cars are the commonest sight, then vans; buses are rare.
    const Template car = TrafficVehicleBuilder::TemplateOf(TrafficVehicleBuilder::Car());
    return {car, car, TrafficVehicleBuilder::TemplateOf(TrafficVehicleBuilder::Van()), car,
            TrafficVehicleBuilder::TemplateOf(TrafficVehicleBuilder::Bus())};
}

TrafficBuilder::Parts TrafficBuilder::Build(Engine& engine, const CityLayout& layout,
                                            const std::set<int>& openDistricts) {
    return Build(engine, layout, openDistricts, Defaults());
}

TrafficBuilder::Parts TrafficBuilder::Build(Engine& engine, const CityLayout& layout,
                                            const std::set<int>& openDistricts, const Settings& settings) {
    // All objects are created between BeginBuild and EndBuild, so keep the two paired if an early
    // return is ever added.
    engine.BeginBuild();
    Parts parts;
    SceneObject& editor = engine.CreateObject("SceneManager");
    parts.sceneManager = editor.AddComponent<NodeEditor>();
    // Uses the same open districts as the plan, so the lights and the road graph agree on which
    // streets exist.
    const std::set<int> lit = RoadNodePlan::MainCrossings(layout, openDistricts);
    const RoadNodePlan plan(layout, openDistricts, settings.nodes);
    TrafficSceneMaker maker(engine, layout, plan, settings, parts);
    maker.BuildRoads();
    parts.junctions = TrafficLightBuilder::Build(engine, layout, plan, lit, settings.lights);
    maker.BuildSpawnPoints();
    maker.BuildRemovalVolumes();
    maker.BuildSpawnManager();
    engine.EndBuild();
    return parts;
}

} // namespace kerbside
