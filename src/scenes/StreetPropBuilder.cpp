#include "scenes/StreetPropBuilder.hpp"

#include "core/Engine.hpp"
#include "physics/BoxCollider.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/PedestrianCrowd.hpp"
#include "scenes/StreetFurniture.hpp"

#include <cmath>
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

void StreetPropBuilder::BuildSolids(Engine& engine, const std::vector<StreetPropPlan::Prop>& props) {
    SceneObject& root = engine.CreateObject("StreetPropSolids");
    root.isStatic = true;
    std::map<std::tuple<long, long, long>, SceneObject*> holders;
    for (const StreetPropPlan::Prop& prop : props) {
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
        auto& box = holder->AddComponent<BoxCollider>();
        box.size = size;
        box.center = Quaternion::Inverse(frame) * world;
    }
}

} // namespace kerbside
