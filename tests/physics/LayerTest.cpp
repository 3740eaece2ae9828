/*
 * Checks the table of layer pairs that ignore each other, by its effect on falling boxes and by
 * reading it back. An ignored pair neither collides nor fires triggers, so the usual proof is a
 * box that drops through the ground. The table may change before the objects exist, while they
 * touch, or indirectly when an object gets a new layer, and each of these orders has its own test.
 * Ray casts are filtered separately, by a bit mask.
 */
#include "PhysicsScene.hpp"

namespace kerbside::test {
namespace {

// One pairing of the falling body's layer with the layer shared by ground and trigger; meets is
// the expected outcome.
struct LayerCase {
    const char* name;
    int bodyLayer;
    int worldLayer;
    bool ignore;
    bool meets;
};

class LayerTest : public PhysicsScene, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerTest, IgnoredLayersNeitherCollideNorTrigger) {
    const LayerCase& c = GetParam();
    Physics::IgnoreLayerCollision(c.bodyLayer, c.worldLayer, c.ignore);
    SceneObject& ground = Ground(0);
    ground.layer = c.worldLayer;
    ContactLog zone;
    // The trigger spans y from 2.5 to 3.5, between the start at 6 and the ground, so one fall
    // tests both triggering and colliding.
    SceneObject& trigger = TriggerBox("Zone", {0, 3, 0}, {4, 1, 4});
    trigger.layer = c.worldLayer;
    trigger.AddComponent<ContactRecorder>(zone);
    SceneObject& box = BoxBody("Box", {0, 6, 0});
    box.layer = c.bodyLayer;
    RunSeconds(2);
    if (c.meets) {
        EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
        EXPECT_EQ(zone.Count("enter"), 1);
    } else {
        // Two seconds of free fall cover nearly 20 units, from 6 to about -13, so -5 is passed
        // with room to spare.
        EXPECT_LT(box.transform().position().y, -5.f) << "fell through the ground";
        EXPECT_TRUE(zone.entries.empty());
    }
}

// The first two cases name the same pair in both orders, since the order must not matter. The
// lambda turns each case's name into the test's name, so names have to be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(Pairs, LayerTest,
                         ::testing::Values(LayerCase{"EightAndNineIgnored", 8, 9, true, false},
                                           LayerCase{"NineAndEightIgnored", 9, 8, true, false},
                                           LayerCase{"EightAndNineAllowed", 8, 9, false, true},
                                           LayerCase{"SameLayer", 8, 8, false, true},
                                           LayerCase{"OthersUntouched", 0, 9, false, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

using LayerMatrixTest = PhysicsScene;

TEST_F(LayerMatrixTest, IgnoringIsMutualAndOnlyForThatPair) {
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, 9));
    // Lifted with the layers swapped, to show that both orders address one entry.
    Physics::IgnoreLayerCollision(9, 8, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
}

TEST_F(LayerMatrixTest, IgnoringLaterDropsPairsAlreadyTouching) {
    SceneObject& ground = Ground(0);
    ground.layer = 9;
    // The box starts at resting height, so after a second it is in lasting contact with the
    // ground. The rule set afterwards has to break that contact, not just prevent new ones.
    SceneObject& box = BoxBody("Box", {0, 0.5f, 0});
    box.layer = 8;
    RunSeconds(1);
    ASSERT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    Physics::IgnoreLayerCollision(8, 9);
    RunSeconds(1);
    EXPECT_LT(box.transform().position().y, -2.f);
}

TEST_F(LayerMatrixTest, MovingAnObjectToAnotherLayerRefilters) {
    SceneObject& ground = Ground(0);
    ground.layer = 9;
    // The rule is in place from the start but does not apply yet, as the box is still on its first
    // layer and rests on the ground. Only the later switch to layer 8 makes it fall.
    Physics::IgnoreLayerCollision(8, 9);
    SceneObject& box = BoxBody("Box", {0, 0.5f, 0});
    RunSeconds(1);
    ASSERT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    box.layer = 8;
    RunSeconds(1);
    EXPECT_LT(box.transform().position().y, -2.f);
}

TEST_F(LayerMatrixTest, RaysSeeOnlyTheLayersOfTheirMask) {
    SceneObject& near = TriggerBox("NearSolid", {0, 0, 5}, {2, 2, 1});
    // TriggerBox is used for its shape only; both boxes are turned into solid colliders before the
    // first step.
    near.GetComponent<Collider>()->isTrigger = false;
    near.layer = 8;
    SceneObject& far = TriggerBox("FarSolid", {0, 0, 10}, {2, 2, 1});
    far.GetComponent<Collider>()->isTrigger = false;
    // The step takes the new colliders into the world before a ray looks for them.
    RunSteps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, near.GetComponent<Collider>());
    // ~(1u << 8) has every bit set but number 8, so the ray passes the near box at z = 5 and hits
    // the far one at z = 10.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit, 100, ~(1u << 8)));
    EXPECT_EQ(hit.collider, far.GetComponent<Collider>());
}

} // namespace
} // namespace kerbside::test
