/*
 * Builds the signals of each given junction from the lanes that lead into it.
 * TrafficLightBuilder::Build walks the junctions in ascending order and lets one JunctionMaker
 * handle them all. For each junction, the maker gathers the incoming lanes into approaches by
 * stretch of street, builds a light with its zone for each approach, and files the light under the
 * group of its street. The groups are handed to the junction's controller, and the same objects
 * are returned in a Junction record.
 */
#include "scenes/TrafficLightBuilder.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "core/Engine.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "physics/BoxCollider.hpp"

namespace kerbside {
namespace {

constexpr Color kPole{0.3f, 0.31f, 0.33f, 1};
constexpr Color kHousing{0.1f, 0.1f, 0.11f, 1};
// The lamp heights are set relative to this, so changing it moves the lamps along with the
// housing.
constexpr float kPoleHeight = 3.4f;
constexpr float kZoneHeight = 3;
constexpr float kLampRadius = 0.13f;
// The pole stands on the pavement this far beyond the kerb.
constexpr float kPoleFromKerb = 0.9f;

// Joins pole and housing into one mesh, so a single renderer draws both.
Mesh PoleMesh() {
    Mesh mesh;
    mesh.Append(MeshFactory::Cylinder(0.08f, kPoleHeight, 8, kPole));
    // The housing faces the traffic that comes up to the stop line (the light's -z).
    mesh.Append(MeshFactory::Box({0.4f, 1.05f, 0.28f}, kHousing), {0, kPoleHeight - 0.2f, 0});
    return mesh;
}

// Built on first use and then shared by all poles. It is const because a change would show on each
// of them.
const std::shared_ptr<const Mesh>& SharedPoleMesh() {
    static const std::shared_ptr<const Mesh> mesh = std::make_shared<Mesh>(PoleMesh());
    return mesh;
}

// White, because the same mesh serves the red, yellow and green lamps; the colour cannot come from
// the mesh.
const std::shared_ptr<const Mesh>& SharedLampMesh() {
    static const std::shared_ptr<const Mesh> mesh =
        std::make_shared<Mesh>(MeshFactory::Sphere(kLampRadius, 6, 10, Color::White()));
    return mesh;
}

// The lamp is a child of the light and sits towards its local -z, the side that approaching
// drivers see.
Ref<MeshRenderer> AddLamp(Engine& engine, SceneObject& light, const char* name, float height) {
    SceneObject& lamp = engine.CreateObject(name, &light.transform());
    lamp.transform().SetLocalPosition({0, height, -0.15f});
    return &lamp.AddComponent<MeshRenderer>(SharedLampMesh());
}

// An approach is created only when a lane is added to it, so it has at least one lane and front()
// is valid.
struct Approach {
    std::vector<int> lanes; // of one stretch of street, kerb lane first
};

class JunctionMaker {
  public:
    JunctionMaker(Engine& engine, const CityLayout& layout, const RoadNodePlan& plan,
                  TrafficLightBuilder::Settings settings, SceneObject& parent)
        : m_engine(engine), m_layout(layout), m_plan(plan), m_settings(settings), m_parent(parent) {}

    // `junction` is the index in the layout, while `order` counts the junctions built so far and
    // only picks the starting group.
    TrafficLightBuilder::Junction Build(int junction, int order) {
        TrafficLightBuilder::Junction parts;
        parts.junction = junction;
        const std::string id = m_layout.Junctions()[junction].id;
        SceneObject& root = m_engine.CreateObject("Junction " + id, &m_parent.transform());
        root.transform().SetPosition(m_layout.Junctions()[junction].position);
        auto& control = root.AddComponent<JunctionController>();
        control.greenTime = m_settings.greenTime;
        control.yellowTime = m_settings.yellowTime;
        control.maxClearWait = m_settings.maxClearWait;
        control.walkTime = m_settings.walkTime;
        // Successive junctions start with different groups: orders 0, 1, 2 give groups 0, 1, 0.
        control.firstGroup = order % 2;
        parts.controlPoint = control;

        // Keyed by street, not by stretch: the two approaches from opposite ends of one street
        // share a group and so get their turn together. A plain crossing of two streets has four
        // approaches but two groups.
        std::map<int, TrafficManager*> groupOfStreet;
        for (const auto& [segment, approach] : ApproachesTo(junction)) {
            const int street = m_plan.Lanes()[approach.lanes.front()].street;
            // A reference into the map: a street seen for the first time gives a null entry, and
            // assigning to `group` below fills it for the next approach.
            TrafficManager*& group = groupOfStreet[street];
            if (!group) {
                SceneObject& holder =
                    m_engine.CreateObject("Group " + m_layout.Streets()[street].name, &root.transform());
                group = &holder.AddComponent<TrafficManager>();
                control.managers.emplace_back(group);
                parts.groups.emplace_back(group);
            }
            // BuildLight appends its light to parts.lights, so the back() on the next line is the
            // light just made. Keep the two together.
            SceneObject& zone = BuildLight(root, id, approach, parts);
            group->trafficlights.push_back(parts.lights.back());
            parts.zones.emplace_back(&zone);
        }
        return parts;
    }

  private:
    std::map<int, Approach> ApproachesTo(int junction) const {
        std::map<int, Approach> approaches;
        for (int lane : m_plan.LanesInto(junction)) {
            Approach& approach = approaches[m_plan.Lanes()[lane].segment];
            approach.lanes.push_back(lane);
        }
        // Sorting by lane index puts the kerb lane first, which BuildLight depends on when it
        // places the pole.
        for (auto& [segment, approach] : approaches)
            std::sort(approach.lanes.begin(), approach.lanes.end(), [&](int a, int b) {
                return m_plan.Lanes()[a].laneIndex < m_plan.Lanes()[b].laneIndex;
            });
        return approaches;
    }

    SceneObject& BuildLight(SceneObject& root, const std::string& id, const Approach& approach,
                            TrafficLightBuilder::Junction& parts) {
        const RoadNodePlan::Lane& kerbLane = m_plan.Lanes()[approach.lanes.front()];
        const CityLayout::Street& street = m_layout.Streets()[kerbLane.street];
        const Vector3 along = kerbLane.direction;
        const Vector3 right = CityLayout::RightOf(along);
        const Quaternion facing = Quaternion::LookRotation(along);
        const float laneWidth = street.LaneWidth();

        SceneObject& light = m_engine.CreateObject("TrafficLight " + id + " from " + street.name + " " +
                                                       std::to_string(parts.lights.size()),
                                                   &root.transform());
        // The lane's end lies in the middle of the lane, so half a lane width reaches the kerb.
        // With lanes 3.5 m wide the pole stands 1.75 + 0.9 = 2.65 m to the right.
        light.transform().SetPosition(kerbLane.end + right * (laneWidth / 2 + kPoleFromKerb));
        light.transform().SetRotation(facing);
        auto& ctrl = light.AddComponent<TrafficLight>();
        SceneObject& pole = m_engine.CreateObject("Pole", &light.transform());
        pole.isStatic = true;
        pole.AddComponent<MeshRenderer>(SharedPoleMesh());
        // The lamps sit at 3.52, 3.2 and 2.88 m. Steps of 0.32 m leave a small gap between spheres
        // 0.26 m across.
        ctrl.redLamp = AddLamp(m_engine, light, "RedLamp", kPoleHeight + 0.12f);
        ctrl.yellowLamp = AddLamp(m_engine, light, "YellowLamp", kPoleHeight - 0.2f);
        ctrl.greenLamp = AddLamp(m_engine, light, "GreenLamp", kPoleHeight - 0.52f);
        parts.lights.emplace_back(&ctrl);

        // Across the approach's lanes, ending a little short of the stop line.
        Vector3 middle;
        // The mean of the lane ends is the centre of the approach at the stop line, whatever the
        // number of lanes.
        for (int lane : approach.lanes)
            middle += m_plan.Lanes()[lane].end;
        middle = middle / static_cast<float>(approach.lanes.size());
        // Distance from the stop line to the zone's centre. With the defaults it is 5 + 2 = 7 m,
        // so the zone covers the stretch from 9 m to 5 m before the line.
        const float back = m_settings.zoneStopGap + m_settings.zoneDepth / 2;
        SceneObject& zone = m_engine.CreateObject("Zone", &light.transform());
        // TrafficQuery finds the zone by this tag among the light's children, so both the tag and
        // the parent matter.
        zone.tag = "TrafficLight";
        zone.transform().SetPosition(middle - along * back);
        // Faces the driving direction, which lets TrafficQuery compare headings and measure
        // distance along the zone's own z axis.
        zone.transform().SetRotation(facing);
        auto& volume = zone.AddComponent<BoxCollider>();
        volume.isTrigger = true;
        // Two lanes of 3.5 m with a 0.5 m margin at each side give a zone 6 m wide.
        volume.size = {laneWidth * static_cast<float>(approach.lanes.size()) - 2 * m_settings.zoneSideMargin,
                       kZoneHeight, m_settings.zoneDepth};
        volume.center = {0, kZoneHeight / 2, 0};
        return zone;
    }

    Engine& m_engine;
    const CityLayout& m_layout;
    const RoadNodePlan& m_plan;
    TrafficLightBuilder::Settings m_settings;
    SceneObject& m_parent;
};

} // namespace

std::vector<TrafficLightBuilder::Junction>
TrafficLightBuilder::Build(Engine& engine, const CityLayout& layout, const RoadNodePlan& plan,
                           const std::set<int>& junctions, Settings settings) {
    std::vector<Junction> built;
    SceneObject& parent = engine.CreateObject("TrafficLights");
    JunctionMaker maker(engine, layout, plan, settings, parent);
    int order = 0;
    for (int junction : junctions)
        built.push_back(maker.Build(junction, order++));
    return built;
}

} // namespace kerbside
