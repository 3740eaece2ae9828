#include "scenes/StreetPropBuilder.hpp"

#include "core/Engine.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/MeshCollider.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/LooseStreetProps.hpp"
#include "scenes/PedestrianCrowd.hpp"
#include "scenes/StreetFurniture.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

namespace kerbside {
namespace {

// Props are gathered by patch of city and by the quarter turn they face in (most streets share a
// few headings): a few hundred holders of a dozen boxes or so, rather than an object per post, and
// none so big that a bump into one post is told to hundreds of colliders.
constexpr float kPatch = 60;

long QuarterTurnKey(float heading) {
    float h = std::fmod(heading, 90.f);
    if (h < 0)
        h += 90.f;
    return std::lround(h * 100.f) % 9000;
}

// Trees, shelters and parked cars do not give way, but their corners are cut (a trunk is an
// octagon) and their sides smooth: a car that clips one is turned aside and slides off, where a
// square corner met head-on would stop it dead.
constexpr float kSolidPropFriction = 0.05f;

// How round the corners are: a trunk is round all through, a shelter or a car has rounded ends.
float CornerRadiusOf(StreetPropPlan::Kind kind, Vector3 size) {
    const float narrow = std::min(size.x, size.z);
    return kind == StreetPropPlan::Kind::Tree ? narrow / 2 : std::min(0.5f, narrow * 0.3f);
}

// An upright prism `size` across whose vertical edges are rounded to `radius` (four segments a
// corner), centred on the origin.
std::shared_ptr<const Mesh> RoundedPrism(Vector3 size, float radius) {
    constexpr int kSegments = 4;
    constexpr float kQuarter = 1.5707963f;
    auto mesh = std::make_shared<Mesh>();
    const float x = size.x / 2 - radius, z = size.z / 2 - radius;
    const Vector3 corners[4] = {{x, 0, z}, {-x, 0, z}, {-x, 0, -z}, {x, 0, -z}};
    std::vector<Vector3> ring;
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= kSegments; ++s) {
            const float a = kQuarter * (static_cast<float>(c) + static_cast<float>(s) / kSegments);
            ring.push_back(corners[c] + Vector3{radius * std::cos(a), 0, radius * std::sin(a)});
        }
    const auto n = static_cast<std::uint32_t>(ring.size());
    for (float y : {-size.y / 2, size.y / 2})
        for (const Vector3& p : ring)
            mesh->vertices.push_back({p.x, y, p.z});
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t next = (i + 1) % n;
        for (std::uint32_t index : {i, next, n + i, next, n + next, n + i})
            mesh->indices.push_back(index);
    }
    return mesh;
}

bool IsSmoothSolid(StreetPropPlan::Kind kind) {
    return kind == StreetPropPlan::Kind::Tree || kind == StreetPropPlan::Kind::BusStop ||
           kind == StreetPropPlan::Kind::ParkedCar;
}

} // namespace

const std::shared_ptr<const std::vector<StreetPropPlan::Prop>>&
StreetPropBuilder::CityProps(const CityLayout& layout) {
    static const auto props =
        std::make_shared<const std::vector<StreetPropPlan::Prop>>(StreetPropPlan::Place(layout));
    return props;
}

void StreetPropBuilder::BuildLook(Engine& engine,
                                  const std::shared_ptr<const std::vector<StreetPropPlan::Prop>>& props) {
    SceneObject& holder = engine.CreateObject("StreetFurniture");
    holder.isStatic = true;
    holder.AddComponent<StreetFurniture>().props = props;
}

void StreetPropBuilder::BuildPedestrians(Engine& engine, const CityLayout& layout) {
    SceneObject& people = engine.CreateObject("Pedestrians");
    people.AddComponent<PedestrianCrowd>().Populate(layout);
}

void StreetPropBuilder::BuildSolids(Engine& engine,
                                    const std::shared_ptr<const std::vector<StreetPropPlan::Prop>>& props) {
    SceneObject& root = engine.CreateObject("StreetPropSolids");
    root.isStatic = true;
    auto& loose = root.AddComponent<LooseStreetProps>();
    loose.Plan(props);
    std::map<std::tuple<long, long, long>, SceneObject*> holders;
    for (std::size_t index = 0; index < props->size(); ++index) {
        const StreetPropPlan::Prop& prop = (*props)[index];
        long key = QuarterTurnKey(prop.heading);
        SceneObject*& holder = holders[{std::lround(std::floor(prop.position.x / kPatch)),
                                        std::lround(std::floor(prop.position.z / kPatch)), key}];
        if (!holder) {
            holder = &engine.CreateObject("StreetPropSolid", &root.transform());
            holder->isStatic = true;
            holder->transform().SetRotation(Quaternion::Euler(0, static_cast<float>(key) / 100.f, 0));
        }
        const Quaternion frame = Quaternion::Euler(0, static_cast<float>(key) / 100.f, 0);
        const Quaternion own = Quaternion::Euler(0, prop.heading, 0);
        StreetPropPlan::Footprint f = StreetPropPlan::FootprintOf(prop.kind);
        // The prop's turn within its holder's frame is a whole number of quarter turns.
        long quarters = std::lround((prop.heading - static_cast<float>(key) / 100.f) / 90.f);
        bool swapped = (quarters % 2) != 0;
        Vector3 size = swapped ? Vector3{f.size.z, f.size.y, f.size.x} : f.size;
        Vector3 world = prop.position + own * f.centre;
        if (IsSmoothSolid(prop.kind)) {
            static std::map<std::tuple<int, bool>, std::shared_ptr<const Mesh>> shapes;
            auto& shape = shapes[{static_cast<int>(prop.kind), swapped}];
            if (!shape)
                shape = RoundedPrism(size, CornerRadiusOf(prop.kind, size));
            auto& solid = holder->AddComponent<MeshCollider>();
            solid.sharedMesh = shape;
            solid.convex = true;
            solid.friction = kSolidPropFriction;
            solid.center = Quaternion::Inverse(frame) * world;
            continue;
        }
        auto& box = holder->AddComponent<BoxCollider>();
        box.size = size;
        box.center = Quaternion::Inverse(frame) * world;
        if (LooseStreetProps::GivesWay(prop.kind))
            loose.AddStanding(index, box);
    }
}

} // namespace kerbside
