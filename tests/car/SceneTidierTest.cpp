/*
 * Puts the skid mark tidier and the particle tidier through the same two checks, since both
 * reparent tagged objects under the object that carries them. Each TidierCase supplies a tag and a
 * function that adds the component and hands back its list of gathered objects, so the test bodies
 * never name a concrete tidier. Objects get their tag and place first, then the world runs a
 * frame, and the checks read parents, positions and the size of the list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "car/ParticleTidier.hpp"
#include "car/SkidMarkTidier.hpp"
#include "car/VehicleWorld.hpp"

namespace kerbside {
namespace {

using test::VehicleTest;
using test::VehicleWorld;

struct TidierCase {
    const char* name;
    const char* tag;
    std::function<const std::vector<Ref<SceneObject>>&(SceneObject&)> add;
};

class SceneTidierTest : public VehicleTest, public testing::WithParamInterface<TidierCase> {
  protected:
    SceneObject& Tagged(const std::string& name, Vector3 at, const std::string& tag,
                        Transform* parent = nullptr) {
        SceneObject& o = world.engine.CreateObject(name, parent);
        o.tag = tag;
        // Applied after the parent is set and meant as a world position: OnCar, under a car at
        // {40, 0, 40}, is given {41, 0.5, 39} and so sits at offset {1, 0.5, -1}.
        o.transform().SetPosition(at);
        return o;
    }

    VehicleWorld world;
};

TEST_P(SceneTidierTest, GathersEveryActiveTaggedObjectUnderItsHolderKeepingItsPlace) {
    const TidierCase& c = GetParam();
    SceneObject& holder = world.engine.CreateObject("Holder");
    holder.transform().SetPosition({5, 0, -3});
    // With the holder moved and turned, an object that kept only its local coordinates would
    // visibly jump when reparented.
    holder.transform().SetEulerAngles({0, 30, 0});
    const auto& gathered = c.add(holder);

    SceneObject& car = world.engine.CreateObject("Car");
    car.transform().SetPosition({40, 0, 40});
    SceneObject& loose = Tagged("Loose", {1, 2, 3}, c.tag);
    SceneObject& onCar = Tagged("OnCar", {41, 0.5f, 39}, c.tag, &car.transform());
    SceneObject& hidden = Tagged("Hidden", {7, 7, 7}, c.tag);
    hidden.SetActive(false);
    SceneObject& other = Tagged("Other", {0, 0, 0}, "Untagged");
    world.Frame();

    EXPECT_EQ(gathered.size(), 2u);
    for (SceneObject* o : {&loose, &onCar}) {
        SCOPED_TRACE(o->name);
        EXPECT_EQ(o->transform().parent(), &holder.transform());
    }
    EXPECT_LT(Vector3::Distance(loose.transform().position(), {1, 2, 3}), 1e-4f);
    EXPECT_LT(Vector3::Distance(onCar.transform().position(), {41, 0.5f, 39}), 1e-4f);
    EXPECT_EQ(hidden.transform().parent(), nullptr) << "hidden objects are not gathered";
    EXPECT_EQ(other.transform().parent(), nullptr);

    // Every frame it looks again: a new one joins, one shown again joins.
    SceneObject& late = Tagged("Late", {9, 0, 9}, c.tag);
    hidden.SetActive(true);
    world.Frame();
    EXPECT_EQ(late.transform().parent(), &holder.transform());
    EXPECT_EQ(hidden.transform().parent(), &holder.transform());
    // Loose and OnCar still count once each after the second look: 2 + Late + Hidden = 4.
    EXPECT_EQ(gathered.size(), 4u);
}

TEST_P(SceneTidierTest, NeverHangsItsOwnHolderOrTheObjectsAboveIt) {
    const TidierCase& c = GetParam();
    SceneObject& top = Tagged("Top", {}, c.tag);
    // Both carry the tag, and hanging Top under Holder would close a loop in the hierarchy.
    SceneObject& holder = Tagged("Holder", {}, c.tag, &top.transform());
    c.add(holder);
    world.Run(0.1);
    EXPECT_EQ(holder.transform().parent(), &top.transform());
    EXPECT_EQ(top.transform().parent(), nullptr);
    EXPECT_TRUE(logLines.empty()) << logLines.front();
}

INSTANTIATE_TEST_SUITE_P(
    Tidiers, SceneTidierTest,
    testing::Values(TidierCase{"SkidMarks", "SkidTrashHolder",
                               [](SceneObject& o) -> const std::vector<Ref<SceneObject>>& {
                                   // The return type has to be spelled out: a deduced one would
                                   // drop the reference, and the std::function would then refer to
                                   // a dead copy.
                                   return o.AddComponent<SkidMarkTidier>().gathered();
                               }},
                    TidierCase{"Particles", "Particles",
                               [](SceneObject& o) -> const std::vector<Ref<SceneObject>>& {
                                   return o.AddComponent<ParticleTidier>().gathered();
                               }}),
    [](const testing::TestParamInfo<TidierCase>& testCase) { return testCase.param.name; });

} // namespace
} // namespace kerbside
