/*
 * Drops boxes onto a ground and reads what ContactRecorder components logged about it. A contact
 * is reported once when it begins, to both sides, with normal, velocity and other collider given
 * from the receiver's point of view. The scene is simulated for long enough that the box comes to
 * rest before the logs are read, so repeated reports for a lasting contact would show up in the
 * counts.
 */
#include "PhysicsScene.hpp"

namespace kerbside::test {
namespace {

using CollisionTest = PhysicsScene;

TEST_F(CollisionTest, ALandingIsReportedOnceToBothSides) {
    ContactLog groundLog, boxLog;
    SceneObject& ground = Ground(0);
    ground.AddComponent<ContactRecorder>(groundLog);
    SceneObject& box = BoxBody("Box", {0, 3, 0});
    box.AddComponent<ContactRecorder>(boxLog);
    RunSeconds(3);
    // ASSERT rather than EXPECT, because entries[0] is read below and must exist.
    ASSERT_EQ(boxLog.Count("collision"), 1) << "lying on the ground is one contact";
    ASSERT_EQ(groundLog.Count("collision"), 1);
    EXPECT_EQ(boxLog.entries[0].other, ground.GetComponent<Collider>());
    EXPECT_EQ(groundLog.entries[0].other, box.GetComponent<Collider>());
    // Each side is given the body of the other. The ground has none, so the box gets null.
    EXPECT_EQ(groundLog.lastCollision.rigidbody, box.GetComponent<Rigidbody>());
    EXPECT_EQ(boxLog.lastCollision.rigidbody, nullptr);
    EXPECT_GT(boxLog.lastCollision.normal.y, 0.99f) << "the box is pushed up";
    EXPECT_LT(groundLog.lastCollision.normal.y, -0.99f);
    // Seen from the box the ground comes up at it.
    EXPECT_GT(boxLog.lastCollision.relativeVelocity.y, 5.f);
    // From y = 3 to rest at 0.5 is a fall of 2.5, which ends near 7 under normal gravity; 5 leaves
    // room for the solver.
    EXPECT_LT(groundLog.lastCollision.relativeVelocity.y, -5.f);
    EXPECT_NEAR(boxLog.lastCollision.point.y, 0, 0.05f);
    EXPECT_GT(boxLog.lastCollision.impulse, 0.f);
}

TEST_F(CollisionTest, ANewLandingAfterComingApartIsReportedAgain) {
    ContactLog boxLog;
    Ground(0);
    SceneObject& box = BoxBody("Box", {0, 3, 0});
    box.AddComponent<ContactRecorder>(boxLog);
    RunSeconds(2);
    ASSERT_EQ(boxLog.Count("collision"), 1);
    // Lifting the box ends the first contact. Without that the box would just go on lying there
    // and the count would stay at 1.
    box.transform().SetPosition({0, 3, 0});
    RunSeconds(2);
    EXPECT_EQ(boxLog.Count("collision"), 2);
}

TEST_F(CollisionTest, AContactOfAChildColliderAlsoReachesTheBodyObject) {
    ContactLog rootLog, childLog;
    Ground(0);
    SceneObject& root = engine.CreateObject("Car");
    root.transform().SetPosition({0, 3, 0});
    root.AddComponent<Rigidbody>();
    root.AddComponent<ContactRecorder>(rootLog);
    // The hull has the collider but no Rigidbody, so it belongs to the body of its parent. One
    // landing must reach both objects, once each.
    SceneObject& hull = engine.CreateObject("Hull", &root.transform());
    hull.AddComponent<BoxCollider>();
    hull.AddComponent<ContactRecorder>(childLog);
    RunSeconds(2);
    EXPECT_EQ(childLog.Count("collision"), 1);
    EXPECT_EQ(rootLog.Count("collision"), 1);
}

TEST_F(CollisionTest, ATriggerPushesNothing) {
    Ground(0);
    TriggerBox("Zone", {0, 2, 0}, {4, 1, 4});
    SceneObject& box = BoxBody("Box", {0, 4, 0});
    RunSeconds(2);
    // A unit box rests with its centre at 0.5. Had the zone been solid, its top at 2.5 would have
    // held the box at 3.
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.03f) << "fell through the trigger onto the ground";
}

} // namespace
} // namespace kerbside::test
