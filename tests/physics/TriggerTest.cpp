/*
 * Checks the enter, stay and exit events that trigger colliders send: at which step they come,
 * which objects hear them, and what happens when a partner is switched off, changed or destroyed
 * during contact. ContactRecorder components write into ContactLog locals, which the tests compare
 * with step numbers, positions and counts. Objects are set moving with a fixed velocity and mostly
 * no gravity, so the time at which they meet follows from their sizes. The parameterised suites
 * run one scenario over several paths or several ways of withdrawing or destroying a partner.
 */
#include <cmath>
#include <map>
#include <tuple>

#include "PhysicsScene.hpp"

namespace kerbside::test {
namespace {

// Remembers where its object stood at the start of every physics step: the pose the step's
// contacts are found at.
class PoseAtEachStep : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate;
    // The key is the engine's step counter, so that the step numbers in a ContactLog can look up
    // the pose directly.
    void FixedUpdate() override { positions[gameObject().engine().physicsSteps()] = transform().position(); }
    std::map<std::uint64_t, Vector3> positions;
};

// Distance from a point to an axis-aligned box at the origin.
float DistanceToBox(Vector3 p, Vector3 half) {
    // Each axis gives how far the point lies beyond the box's face, or 0 within it, so a point
    // inside the box has distance 0.
    Vector3 d{std::fmax(std::fabs(p.x) - half.x, 0.f), std::fmax(std::fabs(p.y) - half.y, 0.f),
              std::fmax(std::fabs(p.z) - half.z, 0.f)};
    return d.magnitude();
}

constexpr float kRadius = 0.5f;
constexpr Vector3 kTriggerHalf{1, 1, 1};

struct Pass {
    const char* name;
    float offset; // of the sphere's path from the box's centre, along x and z alike
    bool touches;
};

class TriggerPassTest : public PhysicsScene, public ::testing::WithParamInterface<Pass> {};

// A sphere falls straight through a box trigger at a constant speed.
TEST_P(TriggerPassTest, EnterStayAndExitFollowTheExactShapes) {
    ContactLog triggerLog, sphereLog;
    SceneObject& trigger = TriggerBox("Zone", {}, kTriggerHalf * 2);
    trigger.AddComponent<ContactRecorder>(triggerLog);
    float offset = GetParam().offset;
    SceneObject& sphere = SphereBody("Ball", {offset, 2.97f, offset}, kRadius, false);
    sphere.GetComponent<Rigidbody>()->SetVelocity({0, -3, 0});
    sphere.AddComponent<ContactRecorder>(sphereLog);
    auto& poses = sphere.AddComponent<PoseAtEachStep>();
    RunSeconds(2.2);
    // Below -2 the sphere is more than its radius under the box's lower face at -1, so the exit
    // must already have happened.
    ASSERT_LT(sphere.transform().position().y, -2.f);

    if (!GetParam().touches) {
        // Their bounding boxes overlap on the way, their shapes never do.
        EXPECT_TRUE(triggerLog.entries.empty());
        EXPECT_TRUE(sphereLog.entries.empty());
        return;
    }
    ASSERT_EQ(triggerLog.Count("enter"), 1);
    ASSERT_EQ(triggerLog.Count("exit"), 1);
    std::uint64_t entered = triggerLog.Steps("enter")[0];
    std::uint64_t left = triggerLog.Steps("exit")[0];
    std::vector<std::uint64_t> stays = triggerLog.Steps("stay");
    // An enter at step 25 and an exit at step 60 would need 34 stays, at steps 26 to 59.
    ASSERT_EQ(stays.size(), left - entered - 1) << "a stay in every step between";
    for (size_t i = 0; i < stays.size(); ++i)
        EXPECT_EQ(stays[i], entered + 1 + i);
    // The enter belongs to the first step that starts with the sphere within its radius of the
    // box. The pose one step earlier must still be clear, which rules out a late event as well as
    // an early one.
    EXPECT_LE(DistanceToBox(poses.positions.at(entered), kTriggerHalf), kRadius);
    EXPECT_GT(DistanceToBox(poses.positions.at(entered - 1), kTriggerHalf), kRadius);
    // The exit likewise belongs to the first step that starts clear of the box.
    EXPECT_GT(DistanceToBox(poses.positions.at(left), kTriggerHalf), kRadius);
    EXPECT_LE(DistanceToBox(poses.positions.at(left - 1), kTriggerHalf), kRadius);
    // The sphere hears the same story about the trigger.
    EXPECT_EQ(sphereLog.Steps("enter"), triggerLog.Steps("enter"));
    EXPECT_EQ(sphereLog.Steps("exit"), triggerLog.Steps("exit"));
    EXPECT_EQ(sphereLog.Count("stay"), static_cast<int>(stays.size()));
    EXPECT_EQ(sphereLog.CountWith("enter", trigger.GetComponent<Collider>()), 1);
    EXPECT_EQ(triggerLog.CountWith("enter", sphere.GetComponent<Collider>()), 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, TriggerPassTest,
                         ::testing::Values(Pass{"ThroughTheMiddle", 0, true}, Pass{"PastTheEdge", 1.3f, true},
                                           Pass{"BoxesOverlapShapesDoNot", 1.4f, false},
                                           Pass{"WellClear", 2.0f, false}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

using TriggerTest = PhysicsScene;

// A car: a body on the root with a collider tagged "P" on a child.
struct Car {
    SceneObject* root;
    SceneObject* hull;
};

Car MakeCar(Engine& engine, Vector3 position) {
    SceneObject& root = engine.CreateObject("Car");
    root.tag = "Player";
    root.transform().SetPosition(position);
    // Without gravity the car keeps its height and moves only by the velocity a test gives it.
    root.AddComponent<Rigidbody>().useGravity = false;
    SceneObject& hull = engine.CreateObject("Hull", &root.transform());
    hull.tag = "P";
    hull.transform().SetLocalPosition({0, 0.5f, 0});
    // The hull reaches 2 ahead of the root and 2 behind it, which sets the times in the tests
    // below.
    hull.AddComponent<BoxCollider>().size = {1.8f, 1, 4};
    return {&root, &hull};
}

TEST_F(TriggerTest, EventsReachBothObjectsAndTheBodyTheColliderBelongsTo) {
    ContactLog zone, hull, root;
    SceneObject& trigger = TriggerBox("Marker", {0, 0.5f, 10}, {4, 2, 4});
    trigger.AddComponent<ContactRecorder>(zone);
    Car car = MakeCar(engine, {0, 0, 0});
    car.hull->AddComponent<ContactRecorder>(hull);
    car.root->AddComponent<ContactRecorder>(root);
    car.root->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    // The marker spans z = 8 to 12. At speed 10 the hull's front, starting at 2, gets there after
    // 0.6 seconds, and after one second the hull is still inside.
    RunSeconds(1);
    auto* hullCollider = car.hull->GetComponent<Collider>();
    auto* markerCollider = trigger.GetComponent<Collider>();
    EXPECT_EQ(zone.CountWith("enter", hullCollider), 1);
    EXPECT_EQ(hull.CountWith("enter", markerCollider), 1);
    EXPECT_EQ(root.CountWith("enter", markerCollider), 1) << "the car's root hears its collider's contacts";
    // The event must carry the child's collider, not the body's root, whose tag is "Player".
    EXPECT_EQ(zone.entries.front().other->gameObject().tag, "P");
    EXPECT_EQ(hullCollider->attachedRigidbody(), car.root->GetComponent<Rigidbody>());
    // The car is now near z = 20 with its rear at 18, well past the marker's end at 12.
    RunSeconds(1);
    EXPECT_EQ(zone.Count("exit"), 1);
    EXPECT_EQ(root.Count("exit"), 1);
}

TEST_F(TriggerTest, ATriggerRidingOnABodyReportsWhatItTouchesToTheBody) {
    ContactLog wallLog, rootLog;
    SceneObject& wall = engine.CreateObject("Wall");
    wall.transform().SetPosition({0, 0.5f, 12});
    wall.AddComponent<BoxCollider>().size = {6, 3, 1};
    wall.AddComponent<ContactRecorder>(wallLog);
    Car car = MakeCar(engine, {0, 0, 0});
    car.root->AddComponent<ContactRecorder>(rootLog);
    SceneObject& sensor = engine.CreateObject("Sensor", &car.root->transform());
    // The sensor reaches from 2 to 6 ahead of the root, so its rear face touches the hull's front
    // face for the whole run.
    sensor.transform().SetLocalPosition({0, 0.5f, 4});
    auto& sensorBox = sensor.AddComponent<BoxCollider>();
    sensorBox.size = {1, 1, 4};
    sensorBox.isTrigger = true;
    car.root->GetComponent<Rigidbody>()->SetVelocity({0, 0, 4});
    // At speed 4 the sensor's front gets to z = 10, short of the wall's face at 11.5, so an enter
    // at this point could only come from the car itself.
    RunSeconds(1);
    EXPECT_EQ(rootLog.Count("enter"), 0) << "the car's own colliders never trigger its sensor";
    // The sensor meets the wall after about 1.4 seconds. The hull's front only gets to 10, so it
    // is the sensor alone that touches.
    RunSeconds(1);
    EXPECT_EQ(rootLog.CountWith("enter", wall.GetComponent<Collider>()), 1);
    EXPECT_EQ(wallLog.CountWith("enter", &sensorBox), 1);
}

TEST_F(TriggerTest, EachColliderOfACarEntersOnItsOwn) {
    ContactLog zone;
    SceneObject& trigger = TriggerBox("Marker", {0, 0.5f, 10}, {4, 3, 8});
    trigger.AddComponent<ContactRecorder>(zone);
    Car car = MakeCar(engine, {0, 0, 0});
    SceneObject& roof = engine.CreateObject("Roof", &car.root->transform());
    roof.transform().SetLocalPosition({0, 1.3f, 0});
    roof.AddComponent<BoxCollider>().size = {1.6f, 0.6f, 2};
    car.root->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    // The marker spans z = 6 to 14. The hull enters after about 0.4 seconds and the shorter roof
    // after about 0.5, and both are still inside at the end.
    RunSeconds(1);
    ASSERT_EQ(zone.Count("enter"), 2);
    EXPECT_EQ(zone.CountWith("enter", car.hull->GetComponent<Collider>()), 1);
    EXPECT_EQ(zone.CountWith("enter", roof.GetComponent<Collider>()), 1);
    int tagged = 0;
    for (auto& e : zone.entries)
        if (e.kind == "enter")
            tagged += e.other->gameObject().CompareTag("P");
    // The roof has no "P" tag, so the car gives two enters but just one with that tag.
    EXPECT_EQ(tagged, 1);
}

struct Withdrawal {
    const char* name;
    // With back false the function withdraws one partner from the contact; with true it undoes
    // exactly that.
    std::function<void(SceneObject& mover, SceneObject& trigger, bool back)> act;
};

class WithdrawalTest : public PhysicsScene, public ::testing::WithParamInterface<Withdrawal> {};

TEST_P(WithdrawalTest, LeavesNoPairBehindAndComesBackWithAFreshEnter) {
    ContactLog zone, ball;
    SceneObject& trigger = TriggerBox("Zone", {}, {4, 4, 4});
    trigger.AddComponent<ContactRecorder>(zone);
    // Kinematic, so that nothing pushes it while the trigger is a solid box.
    SceneObject& mover = SphereBody("Ball", {0, 0, 0}, 0.5f, false);
    mover.GetComponent<Rigidbody>()->isKinematic = true;
    mover.AddComponent<ContactRecorder>(ball);
    // The ball starts inside the zone, so the first step gives the enter and the other four a stay
    // each.
    RunSteps(5);
    ASSERT_EQ(zone.Count("enter"), 1);
    ASSERT_EQ(zone.Count("stay"), 4);

    GetParam().act(mover, trigger, false);
    // The counts are taken after the withdrawal, so these checks cover just the ten steps that
    // follow. An exit sent by the withdrawal itself is caught by the exit count at the end.
    size_t zoneBefore = zone.entries.size(), ballBefore = ball.entries.size();
    RunSteps(10);
    EXPECT_EQ(zone.entries.size(), zoneBefore) << "no exit, no stay";
    EXPECT_EQ(ball.entries.size(), ballBefore);

    GetParam().act(mover, trigger, true);
    RunSteps(3);
    EXPECT_EQ(zone.Count("enter"), 2) << "a fresh enter";
    EXPECT_EQ(zone.Count("exit"), 0);
    // The four stays from before plus two: of the last three steps, the first gives the enter.
    EXPECT_EQ(zone.Count("stay"), 6);
    EXPECT_EQ(ball.Count("enter"), 2);
}

// In each function m is the moving ball and z the zone, so both sides of the pair are withdrawn in
// turn. Clearing the flag is the one way that leaves the collider in place, as a solid.
INSTANTIATE_TEST_SUITE_P(
    Ways, WithdrawalTest,
    ::testing::Values(
        Withdrawal{"DisableTheMovingCollider", [](SceneObject& m, SceneObject&,
                                                  bool back) { m.GetComponent<Collider>()->enabled = back; }},
        Withdrawal{"HideTheMovingObject", [](SceneObject& m, SceneObject&, bool back) { m.SetActive(back); }},
        Withdrawal{"DisableTheTrigger", [](SceneObject&, SceneObject& z,
                                           bool back) { z.GetComponent<Collider>()->enabled = back; }},
        Withdrawal{"HideTheTriggerObject",
                   [](SceneObject&, SceneObject& z, bool back) { z.SetActive(back); }},
        Withdrawal{"ClearTheTriggerFlag", [](SceneObject&, SceneObject& z,
                                             bool back) { z.GetComponent<Collider>()->isTrigger = back; }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Disables the collider it hears about, as the pick-up does with the passenger marker.
class DisableOnEnter : public Component {
  public:
    void OnTriggerEnter(Collider&) override {
        // This changes colliders while the contact events are still being handed out, which the
        // code that sends them must cope with.
        for (Collider* c : gameObject().GetComponents<Collider>())
            c->enabled = false;
    }
};

// The event in hand still reaches every component of the object being told; the other object and
// every later step hear nothing more.
TEST_F(TriggerTest, AColliderDisabledByAnEnterHandlerHearsNothingMore) {
    ContactLog zone, ball;
    SceneObject& trigger = TriggerBox("Marker", {}, {4, 4, 4});
    trigger.AddComponent<DisableOnEnter>();
    trigger.AddComponent<ContactRecorder>(zone);
    SceneObject& mover = SphereBody("Ball", {0, 0, 0}, 0.5f, false);
    mover.AddComponent<ContactRecorder>(ball);
    RunSteps(10);
    EXPECT_EQ(zone.Count("enter"), 1);
    EXPECT_EQ(zone.entries.size(), 1u);
    // An empty log here means that the trigger's side is told first, and that the pair is checked
    // again before the ball's turn.
    EXPECT_TRUE(ball.entries.empty());
}

struct Removal {
    const char* name;
    std::function<void(SceneObject& mover, SceneObject& trigger)> act;
};

class RemovalTest : public PhysicsScene, public ::testing::WithParamInterface<Removal> {};

TEST_P(RemovalTest, DestroyingMidContactIsSafeAndSilent) {
    ContactLog zone, ball;
    SceneObject& trigger = TriggerBox("Zone", {}, {4, 4, 4});
    trigger.AddComponent<ContactRecorder>(zone);
    // Lowering the car by 0.5 cancels the hull's own offset and puts its centre in the middle of
    // the zone.
    Car car = MakeCar(engine, {0, -0.5f, 0});
    car.hull->AddComponent<ContactRecorder>(ball);
    RunSteps(3);
    ASSERT_EQ(zone.Count("enter"), 1);
    // The mover passed on is the hull, not the root. Some of the ways destroy it, so from here on
    // the test uses only the logs, which live outside the components, and follows no pointer to an
    // object.
    GetParam().act(*car.hull, trigger);
    size_t zoneBefore = zone.entries.size(), ballBefore = ball.entries.size();
    RunSteps(10);
    EXPECT_EQ(zone.entries.size(), zoneBefore);
    EXPECT_EQ(ball.entries.size(), ballBefore);
    EXPECT_EQ(zone.Count("exit"), 0);
}

// The cases cover an object, its collider alone and a whole hierarchy. The car case goes from the
// hull to its parent, because the function is only given the hull.
INSTANTIATE_TEST_SUITE_P(
    Ways, RemovalTest,
    ::testing::Values(
        Removal{"TheMovingObject", [](SceneObject& m, SceneObject&) { Object::Destroy(m); }},
        Removal{"TheMovingCollider",
                [](SceneObject& m, SceneObject&) { Object::Destroy(m.GetComponent<Collider>()); }},
        Removal{"TheWholeCar",
                [](SceneObject& m, SceneObject&) { Object::Destroy(m.transform().parent()->gameObject()); }},
        Removal{"TheTriggerObject", [](SceneObject&, SceneObject& z) { Object::Destroy(z); }},
        Removal{"TheTriggerCollider",
                [](SceneObject&, SceneObject& z) { Object::Destroy(z.GetComponent<Collider>()); }}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(TriggerTest, ABodyDestroyedUnderItsCollidersLeavesThemStanding) {
    Ground(-5);
    Car car = MakeCar(engine, {0, 0, 0});
    // MakeCar turns gravity off. With it on, a body that was still there would go on falling
    // towards the ground at -5, and the position check would notice.
    car.root->GetComponent<Rigidbody>()->useGravity = true;
    RunSteps(2);
    Object::Destroy(car.root->GetComponent<Rigidbody>());
    RunSeconds(1);
    // The position is read one second after the removal, and after another second it must be
    // exactly the same.
    Vector3 stands = car.hull->transform().position();
    RunSeconds(1);
    EXPECT_EQ(car.hull->transform().position(), stands);
    EXPECT_EQ(car.hull->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, car.hull->GetComponent<Collider>()) << "now a static collider";
}

// Turns its object a little about every axis each physics step, as a nitro can spins.
class SpinEveryStep : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate;
    void FixedUpdate() override { transform().Rotate({7, 11, 13}); }
};

// A body passes through two standing trigger spheres, one spinning on the spot and one still: a
// sphere turned about its centre covers the same space, so both tell the same story, step by step.
TEST_F(TriggerTest, ASpinningTriggerSphereReportsWhatAStillOneDoes) {
    ContactLog spinning, still;
    // Both cans are alike except for their place at x = -3 or 3 and the spin, which is added only
    // to the one that writes to the spinning log.
    for (auto [name, log, x] : {std::tuple{"Spinning", &spinning, -3.f}, std::tuple{"Still", &still, 3.f}}) {
        SceneObject& can = engine.CreateObject(name);
        can.transform().SetPosition({x, 0.5f, 10});
        auto& sphere = can.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.9f;
        can.AddComponent<ContactRecorder>(*log);
        if (log == &spinning)
            can.AddComponent<SpinEveryStep>();
    }
    // One body carries both hulls, so they reach their spheres in the same step and the logs can
    // be compared step by step.
    SceneObject& pair = engine.CreateObject("Pair");
    pair.AddComponent<Rigidbody>().useGravity = false;
    for (float x : {-3.f, 3.f}) {
        SceneObject& hull = engine.CreateObject("Hull", &pair.transform());
        hull.transform().SetLocalPosition({x, 0.5f, 0});
        hull.AddComponent<BoxCollider>().size = {1.8f, 1, 4};
    }
    pair.GetComponent<Rigidbody>()->SetVelocity({0, 0, 8});
    // At speed 8 the hulls touch the spheres from about 0.9 to 1.6 seconds, so three seconds take
    // in the whole pass.
    RunSeconds(3);
    // The still sphere must have seen one full pass first; otherwise two empty logs would count as
    // equal.
    ASSERT_EQ(still.Count("enter"), 1);
    ASSERT_EQ(still.Count("exit"), 1);
    EXPECT_EQ(spinning.Steps("enter"), still.Steps("enter"));
    EXPECT_EQ(spinning.Steps("stay"), still.Steps("stay"));
    EXPECT_EQ(spinning.Steps("exit"), still.Steps("exit"));
}

} // namespace
} // namespace kerbside::test
