#include <algorithm>

#include "PhysicsScene.hpp"
#include "physics/ColliderImpl.hpp"
#include "physics/LeanDynamicsWorld.hpp"
#include "physics/PhysicsWorld.hpp"
#include "physics/RigidbodyImpl.hpp"

namespace kerbside::test {
namespace {

using StandingSceneryTest = PhysicsScene;

bool Walked(LeanDynamicsWorld& world, const btCollisionObject* object) {
    const auto& moving = world.MovingObjects();
    return std::find(moving.begin(), moving.end(), object) != moving.end();
}

// Standing solids and standing triggers are never walked by the step and never wake, yet a
// crate falling through the trigger onto the solid still reports both by name; the crate and
// the trigger riding on it are walked. A standing trigger switched off and on again, and one
// moved, stay off the walk too.
TEST_F(StandingSceneryTest, StandingCollidersAndTriggersCostNoStepWorkAndStillReport) {
    SceneObject& ground = Ground(0);
    ContactLog zoneLog, crateLog;
    SceneObject& zone = TriggerBox("Zone", {0, 1.5f, 0}, {4, 1, 4});
    zone.AddComponent<ContactRecorder>(zoneLog);
    SceneObject& crate = BoxBody("Crate", {0, 4, 0});
    crate.AddComponent<ContactRecorder>(crateLog);
    SceneObject& rider = TriggerBox("Rider", {0, 4, 0}, {0.5f, 0.5f, 0.5f});
    rider.transform().SetParent(&crate.transform());
    RunSeconds(0.2);
    zone.GetComponent<Collider>()->enabled = false;
    RunSteps(1);
    zone.GetComponent<Collider>()->enabled = true;
    zone.transform().SetPosition({0, 1.4f, 0});
    RunSeconds(2);

    auto& world = dynamic_cast<LeanDynamicsWorld&>(PhysicsWorld::Of(engine)->bullet());
    const btCollisionObject* standing[] = {ground.GetComponent<Collider>()->impl()->object.get(),
                                           zone.GetComponent<Collider>()->impl()->object.get()};
    for (const btCollisionObject* object : standing) {
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(Walked(world, object));
        EXPECT_EQ(object->getActivationState(), ISLAND_SLEEPING);
        EXPECT_EQ(object->getIslandTag(), -1);
    }
    EXPECT_TRUE(Walked(world, crate.GetComponent<Rigidbody>()->impl()->body.get()));
    EXPECT_TRUE(Walked(world, rider.GetComponent<Collider>()->impl()->object.get()));
    EXPECT_EQ(world.MovingObjects().size(), 2u);

    EXPECT_GE(zoneLog.CountWith("enter", crate.GetComponent<Collider>()), 1);
    EXPECT_EQ(crateLog.CountWith("collision", ground.GetComponent<Collider>()), 1);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "the crate rests on the ground";
}

} // namespace
} // namespace kerbside::test
