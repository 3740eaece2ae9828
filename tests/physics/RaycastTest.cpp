/*
 * Checks what Physics::Raycast reports for colliders placed through the engine: which one is
 * nearest, where it is hit, and which ones it must pass over. Each test builds its objects, runs
 * at least one physics step so that they reach the physics world, and then casts. Some tests go on
 * to hide, disable, move or turn an object and cast again. They differ in whether another step is
 * needed in between: hiding and disabling must show at once, while moves are checked after a step.
 */
#include "PhysicsScene.hpp"

namespace kerbside::test {
namespace {

using RaycastTest = PhysicsScene;

SceneObject& Wall(Engine& engine, const std::string& name, Vector3 position) {
    SceneObject& w = engine.CreateObject(name);
    w.transform().SetPosition(position);
    // The box is 1 deep, so the face towards the origin lies half a unit before the position: 4.5
    // for a wall at z = 5.
    w.AddComponent<BoxCollider>().size = {4, 4, 1};
    return w;
}

TEST_F(RaycastTest, FindsTheNearestSolidWithItsPointNormalAndDistance) {
    SceneObject& near = Wall(engine, "Near", {0, 0, 5});
    Wall(engine, "Far", {0, 0, 9});
    RunSteps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.5f, 0.2f, 0}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, near.GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    // The face is 4.5 away, so a reach of 4 ends before it.
    EXPECT_FALSE(Physics::Raycast({0.5f, 0.2f, 0}, Vector3::forward(), hit, 4.f)) << "too short";
    EXPECT_FALSE(Physics::Raycast({0.5f, 0.2f, 0}, Vector3::back(), hit));
}

TEST_F(RaycastTest, PassesThroughTriggers) {
    TriggerBox("Zone", {0, 0, 3}, {4, 4, 1});
    SceneObject& wall = Wall(engine, "Wall", {0, 0, 8});
    RunSteps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, wall.GetComponent<Collider>());
}

TEST_F(RaycastTest, NamesTheChildColliderOfABody) {
    SceneObject& root = engine.CreateObject("Car");
    root.transform().SetPosition({0, 0, 10});
    root.AddComponent<Rigidbody>().useGravity = false;
    SceneObject& front = engine.CreateObject("Front", &root.transform());
    // The car stands at z = 10, so Front is at 8 and Back at 12. Both belong to one body, and the
    // hit has to name the child's collider on the side the ray comes from.
    front.transform().SetLocalPosition({0, 0, -2});
    front.AddComponent<BoxCollider>();
    SceneObject& back = engine.CreateObject("Back", &root.transform());
    back.transform().SetLocalPosition({0, 0, 2});
    back.AddComponent<BoxCollider>();
    RunSteps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, front.GetComponent<Collider>());
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, Vector3::back(), hit));
    EXPECT_EQ(hit.collider, back.GetComponent<Collider>());
}

TEST_F(RaycastTest, SeesNoHiddenOrDisabledCollider) {
    SceneObject& near = Wall(engine, "Near", {0, 0, 5});
    SceneObject& far = Wall(engine, "Far", {0, 0, 9});
    RunSteps(1);
    RaycastHit hit;
    near.SetActive(false);
    ASSERT_TRUE(Physics::Raycast({}, Vector3::forward(), hit)) << "at once, before the next step";
    EXPECT_EQ(hit.collider, far.GetComponent<Collider>());
    // Again no step runs in between; with the near wall still hidden, nothing is left to hit.
    far.GetComponent<Collider>()->enabled = false;
    EXPECT_FALSE(Physics::Raycast({}, Vector3::forward(), hit));
}

TEST_F(RaycastTest, FindsAStaticColliderWhereItWasMovedTo) {
    SceneObject& wall = Wall(engine, "Wall", {0, 0, 5});
    RunSteps(1);
    wall.transform().SetPosition({0, 0, 12});
    RunSteps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({}, Vector3::forward(), hit));
    // The moved wall's face is at 12 - 0.5; a stale pose would give 4.5.
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
}

// Turns its object about y by a few degrees every physics step.
class TurnEveryStep : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate;
    float degrees = 2;
    // 45 steps of 2 degrees make the quarter turn of 90.
    int stepsLeft = 45;
    void FixedUpdate() override {
        if (stepsLeft-- > 0)
            transform().Rotate({0, degrees, 0});
    }
};

// A long, thin standing box turned a quarter round in steps now lies across a ray it used to
// miss, and no longer across one it used to block.
TEST_F(RaycastTest, FindsAStandingBoxTurnedToLieWhereItDidNot) {
    SceneObject& beam = engine.CreateObject("Beam");
    beam.AddComponent<BoxCollider>().size = {10, 2, 0.2f};
    RunSteps(1);
    RaycastHit hit;
    // This ray runs along x at z = 3. The beam reaches only 0.1 to each side in z at first, and 5
    // once it is turned.
    const Vector3 acrossTheTurnedBeam{-10, 0, 3};
    // The reverse case runs along z at x = 3, within the beam's first reach of 5 and outside the
    // later 0.1.
    const Vector3 acrossTheBeamAsItWas{3, 0, -10};
    ASSERT_FALSE(Physics::Raycast(acrossTheTurnedBeam, Vector3::right(), hit));
    ASSERT_TRUE(Physics::Raycast(acrossTheBeamAsItWas, Vector3::forward(), hit));
    beam.AddComponent<TurnEveryStep>();
    // One step more than the turn takes, so the last step finds the beam at rest.
    RunSteps(46);
    ASSERT_TRUE(Physics::Raycast(acrossTheTurnedBeam, Vector3::right(), hit));
    // The ray starts at x = -10 and the turned beam's side lies at x = -0.1.
    EXPECT_NEAR(hit.distance, 9.9f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(acrossTheBeamAsItWas, Vector3::forward(), hit));
}

} // namespace
} // namespace kerbside::test
