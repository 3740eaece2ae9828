/*
 * Checks that a physics step looks again only at the colliders that changed, and that those
 * changes reach the world. The first half of that is read from collidersSyncedLastStep, the second
 * from rays cast at places where a collider should or should not be. Changes are made between
 * steps and show only after the next one, so each test changes something, runs steps and then
 * looks.
 */
#include "PhysicsScene.hpp"

#include <functional>

#include "physics/PhysicsWorld.hpp"

namespace kerbside::test {
namespace {

// A street's worth of standing boxes, a group of three boxes under one parent and a moving body
// with a collider on a child object; all settled before each case.
class ColliderSyncTest : public PhysicsScene {
  public:
    void SetUp() override {
        PhysicsScene::SetUp();
        Ground(0);
        // boxes[i] stands at x = 3i, z = 20. The boxes are one unit wide, which leaves gaps of
        // two, so a ray down onto one cannot meet its neighbour.
        for (int i = 0; i < 100; ++i)
            boxes.push_back(&StandingBox("Box", {static_cast<float>(i) * 3, 0.5f, 20}));
        group = &engine.CreateObject("Group");
        for (int i = 0; i < 3; ++i)
            StandingBox("Member", {static_cast<float>(i) * 3, 0.5f, 40}, &group->transform());
        car = &BoxBody("Car", {0, 0.5f, 0});
        lamp = &engine.CreateObject("Lamp", &car->transform());
        lamp->transform().SetLocalPosition({0, 1, 0});
        lamp->AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
        RunSteps(1);
        car->GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
        // These steps also use up the changes made by building the scene, which the first case,
        // expecting 0, would otherwise count.
        RunSteps(10);
    }

    SceneObject& StandingBox(const std::string& name, Vector3 at, Transform* parent = nullptr) {
        SceneObject& o = engine.CreateObject(name, parent);
        o.transform().SetPosition(at);
        o.AddComponent<BoxCollider>();
        return o;
    }

    SceneObject& NewObject(const std::string& name) { return engine.CreateObject(name); }

    // The counter covers the last step alone, so exactly one step is run before it is read.
    size_t SyncedInNextStep() {
        RunSteps(1);
        return PhysicsWorld::Of(engine)->collidersSyncedLastStep();
    }

    std::vector<SceneObject*> boxes;
    SceneObject* group = nullptr;
    SceneObject* car = nullptr;
    SceneObject* lamp = nullptr;
};

// A change to the scene and the number of colliders the very next step has to look at.
struct SyncCase {
    const char* name;
    std::function<void(ColliderSyncTest&)> change;
    size_t synced;
};

TEST_F(ColliderSyncTest, AStepLooksOnlyAtTheCollidersThatChanged) {
    // The cases share one scene and run in order, with nothing put back between them. Each uses
    // boxes of its own, save boxes[3], which first gets the size it has and then a new one. A new
    // case should keep off boxes[5], disabled here, and boxes[8], destroyed.
    const std::vector<SyncCase> cases = {
        {"nothing but the body's own motion", [](ColliderSyncTest&) {}, 0},
        {"one box moved",
         [](ColliderSyncTest& t) {
             t.boxes[7]->transform().Translate({0, 0, 1});
         },
         1},
        {"the group's parent moved",
         [](ColliderSyncTest& t) {
             // The group has no collider itself; the count is that of its three members, whose
             // places in the world move with it.
             t.group->transform().Translate({1, 0, 0});
         },
         3},
        {"a size written with its own value",
         [](ColliderSyncTest& t) { t.boxes[3]->GetComponent<BoxCollider>()->size = Vector3::one(); }, 0},
        {"a size written anew",
         [](ColliderSyncTest& t) {
             t.boxes[3]->GetComponent<BoxCollider>()->size = {2, 1, 1};
         },
         1},
        {"a centre written anew",
         [](ColliderSyncTest& t) {
             t.boxes[4]->GetComponent<BoxCollider>()->center = {0, 1, 0};
         },
         1},
        {"a box disabled", [](ColliderSyncTest& t) { t.boxes[5]->GetComponent<Collider>()->enabled = false; },
         1},
        {"the group hidden", [](ColliderSyncTest& t) { t.group->SetActive(false); }, 3},
        {"a box put on another layer", [](ColliderSyncTest& t) { t.boxes[6]->layer = 3; }, 1},
        {"a box marked for destroy",
         [](ColliderSyncTest& t) { Object::Destroy(t.boxes[8]->GetComponent<Collider>()); }, 1},
        {"the lamp moved on the body",
         [](ColliderSyncTest& t) {
             // The car's own motion carries the lamp along without being counted; moving the lamp
             // relative to the car is what makes it 1.
             t.lamp->transform().SetLocalPosition({0, 1.2f, 0});
         },
         1},
        {"two boxes moved under one new parent",
         [](ColliderSyncTest& t) {
             SceneObject& holder = t.NewObject("Holder");
             t.boxes[10]->transform().SetParent(&holder.transform());
             t.boxes[11]->transform().SetParent(&holder.transform());
         },
         2},
    };
    for (const SyncCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*this);
        EXPECT_EQ(SyncedInNextStep(), c.synced);
        // The second step also leaves nothing over for the next case to count.
        EXPECT_EQ(SyncedInNextStep(), 0u) << "a change is looked at once";
    }
}

TEST_F(ColliderSyncTest, AShapeFieldWrittenAfterSettlingReachesTheWorld) {
    SceneObject& wall = StandingBox("Wall", {0, 0.5f, 60});
    RunSteps(2);
    // The ray starts at z = 50, past the boxes at 20 and the group at 40, and ends at 70, so the
    // wall at 60 is the one in its way.
    auto castAt = [&](float x) {
        RaycastHit hit;
        return Physics::Raycast({x, 0.5f, 50}, Vector3::forward(), hit, 20) &&
               hit.collider == wall.GetComponent<Collider>();
    };
    // The wall reaches from -0.5 to 0.5 in x, so 1.5 misses. With a width of 4 it reaches 2 and is
    // hit; with its centre moved by 10 it covers 8 to 12, so 1.5 misses again and 10.5 hits.
    ASSERT_FALSE(castAt(1.5f));
    wall.GetComponent<BoxCollider>()->size = {4, 1, 1};
    RunSteps(1);
    EXPECT_TRUE(castAt(1.5f));
    wall.GetComponent<BoxCollider>()->center = {10, 0, 0};
    RunSteps(1);
    EXPECT_FALSE(castAt(1.5f));
    EXPECT_TRUE(castAt(10.5f));
}

// Which of the boxes the ray straight down onto `at` finds, if any.
Collider* ColliderBelow(Vector3 at) {
    // The ray runs from 5 above `at` to 5 below it and gives the first collider met, which need
    // not be a box. Callers therefore compare with the box they mean, not with null.
    RaycastHit hit;
    if (!Physics::Raycast(at + Vector3{0, 5, 0}, Vector3::down(), hit, 10))
        return nullptr;
    return hit.collider;
}

TEST_F(ColliderSyncTest, ABoxHungUnderTheMovingCarRidesWithIt) {
    SceneObject& box = *boxes[2];
    const Vector3 stoodAt = box.transform().position();
    box.transform().SetParent(&car->transform());
    RunSteps(1);
    car->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    RunSteps(30);
    // More than 1 is a full box width: a collider left at the old place could not be under the ray
    // that follows.
    EXPECT_GT(box.transform().position().x, stoodAt.x + 1) << "the car carried the box along";
    EXPECT_EQ(ColliderBelow(box.transform().position()), box.GetComponent<Collider>());
    box.transform().SetParent(nullptr);
    // The place is read after the box is taken off, and the ray is cast there 30 steps later, so a
    // box still carried by the car would be missed.
    const Vector3 leftAt = box.transform().position();
    RunSteps(30);
    EXPECT_EQ(ColliderBelow(leftAt), box.GetComponent<Collider>()) << "taken off the car, it stands";
}

TEST_F(ColliderSyncTest, BoxesStandWhereTheyAreWhenABodyComes) {
    SceneObject& moved = *boxes[20];
    const Vector3 before = moved.transform().position();
    // The move and the new body both wait for the same single step, so the arrival of a body must
    // not lose a change still to be looked at. Three units also clear the old place, as the box is
    // one deep.
    moved.transform().Translate({0, 0, 3});
    BoxBody("Newcomer", {0, 0.5f, -20});
    RunSteps(1);
    EXPECT_EQ(ColliderBelow(before + Vector3{0, 0, 3}), moved.GetComponent<Collider>());
    EXPECT_NE(ColliderBelow(before), moved.GetComponent<Collider>()) << "not left where it stood";
    // The neighbour was not touched and has to be found where it was.
    EXPECT_EQ(ColliderBelow(boxes[21]->transform().position()), boxes[21]->GetComponent<Collider>());
}

} // namespace
} // namespace kerbside::test
