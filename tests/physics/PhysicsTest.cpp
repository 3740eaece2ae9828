/*
 * Checks the physics as a whole: installing it into an engine that already has objects, changing
 * gravity, and standing still when no time passes. The install test makes its own engine, because
 * the fixture would put the physics in before the objects exist.
 */
#include "PhysicsScene.hpp"

namespace kerbside::test {
namespace {

TEST(PhysicsInstallTest, AWorldInstalledLateTakesInTheComponentsAlreadyThere) {
    Engine engine;
    SceneObject& ground = engine.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {20, 1, 20};
    SceneObject& box = engine.CreateObject("Box");
    box.transform().SetPosition({0, 3, 0});
    box.AddComponent<Rigidbody>();
    box.AddComponent<BoxCollider>();
    for (int i = 0; i < 10; ++i)
        engine.Frame(0.02);
    EXPECT_EQ(box.transform().position().y, 3.f) << "no physics yet";
    Physics::Install(engine);
    for (int i = 0; i < 150; ++i)
        engine.Frame(0.02);
    // The ground's top face is at -0.5 + 0.5 = 0, so a unit box rests with its centre at 0.5.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
    // A fresh world again: the bodies carry on in it.
    Physics::Install(engine);
    // Lifted again, since a box already lying at 0.5 would pass the last check even if the new
    // world did not move it.
    box.transform().SetPosition({0, 3, 0});
    for (int i = 0; i < 150; ++i)
        engine.Frame(0.02);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f);
}

using PhysicsTest = PhysicsScene;

TEST_F(PhysicsTest, GravityIsTheWorldsAndCanBeChanged) {
    EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-5f);
    SceneObject& box = BoxBody("Box", {0, 10, 0});
    Physics::SetGravity({2, 0, 0});
    EXPECT_EQ(Physics::gravity(), Vector3(2, 0, 0));
    RunSteps(50);
    auto& body = *box.GetComponent<Rigidbody>();
    // 50 steps of 0.02 s at 2 units/s² make 1 s and a speed of 2.
    EXPECT_NEAR(body.velocity().x, 2, 1e-3f);
    EXPECT_NEAR(box.transform().position().y, 10, 1e-4f);
    body.useGravity = false;
    Vector3 v = body.velocity();
    RunSteps(10);
    EXPECT_EQ(body.velocity(), v) << "a body without gravity keeps its velocity";
}

TEST_F(PhysicsTest, FramesWithoutTimeRunNoStep) {
    SceneObject& box = BoxBody("Box", {0, 10, 0});
    Time::SetTimeScale(0);
    // Plain frames here, as RunSteps waits for steps that a time scale of 0 never brings.
    for (int i = 0; i < 30; ++i)
        engine.Frame(kFrame);
    EXPECT_EQ(box.transform().position().y, 10.f);
    Time::SetTimeScale(1);
    RunSteps(5);
    EXPECT_LT(box.transform().position().y, 10.f);
}

} // namespace
} // namespace kerbside::test
