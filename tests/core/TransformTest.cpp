/*
 * Builds a chain of three transforms, each turned and the topmost scaled, and checks that points,
 * positions and rotations pass through it correctly in both directions. TransformChain sets up the
 * same chain before each test, and the tests then move, turn or reparent its members. The last
 * test reads every world pose first, makes a change and compares the new readings with values
 * worked out from parent and local pose, so a reading that fails to follow a change above it shows
 * up.
 */
#include "core/Transform.hpp"

#include "RuntimeFixture.hpp"
#include "core/SceneObject.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kerbside {
namespace {

// Compares each axis on its own, so a failure tells which one is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformChain : public RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        grandparent = &engine.CreateObject("grandparent").transform();
        grandparent->SetPosition({10, 0, 0});
        grandparent->SetRotation(Quaternion::Euler(0, 90, 0));
        grandparent->SetLocalScale({2, 2, 2});
        parent = &engine.CreateObject("parent", grandparent).transform();
        parent->SetLocalPosition({0, 0, 5});
        // Undoes the grandparent's turn of 90, so in world space the parent is not turned at all,
        // while the doubled scale still reaches everything below it.
        parent->SetLocalRotation(Quaternion::Euler(0, -90, 0));
        child = &engine.CreateObject("child", parent).transform();
        child->SetLocalPosition({1, 0, 0});
        child->SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    }

    Transform* grandparent = nullptr;
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformChain, PlacesPointsThroughEveryParent) {
    // The grandparent faces +x and doubles sizes: the parent's (0,0,5) is 10 along +x from it,
    // and the parent turns back to face +z, so its (1,0,0) lies 2 further along +x.
    ExpectNear(parent->position(), {20, 0, 0});
    ExpectNear(parent->TransformPoint({1, 0, 0}), {22, 0, 0});
    ExpectNear(child->position(), {22, 0, 0});
    // The child is pitched up by 90: its forward is world up, its (0,0,1) two units above it.
    ExpectNear(child->forward(), Vector3::up());
    ExpectNear(child->TransformPoint({0, 0, 1}), {22, 2, 0});
    // The way back: the point lies two units above the child, and dividing by the scale of 2 gives
    // 1 along its forward axis.
    ExpectNear(child->InverseTransformPoint({22, 2, 0}), {0, 0, 1});
    ExpectNear(parent->InverseTransformPoint({22, 0, 0}), {1, 0, 0});
}

TEST_F(TransformChain, InverseTransformPointUndoesTransformPoint) {
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 2, 3}, Vector3{-7, 0.5f, 40}, Vector3{100, -100, 3}}) {
        SCOPED_TRACE(testing::Message() << p.x << " " << p.y << " " << p.z);
        // The tolerance is ten times wider here because coordinates up to 100 are doubled and
        // shifted on the way, which leaves larger float rounding. Both orders are tried, since
        // each has to undo the other.
        ExpectNear(child->InverseTransformPoint(child->TransformPoint(p)), p, 1e-3f);
        ExpectNear(child->TransformPoint(child->InverseTransformPoint(p)), p, 1e-3f);
    }
}

TEST_F(TransformChain, SetPositionAndSetRotationWorkInWorldSpace) {
    // The child hangs under a parent at (20,0,0) with scale 2, so its local position must become
    // (-8.5, 2, 2.5) for the world position to be (3,4,5).
    child->SetPosition({3, 4, 5});
    child->SetRotation(Quaternion::Euler(0, 45, 0));
    ExpectNear(child->position(), {3, 4, 5});
    ExpectNear(child->forward(), Quaternion::Euler(0, 45, 0) * Vector3::forward());
}

TEST_F(TransformChain, ReparentingKeepsTheWorldPoseWhenAsked) {
    Vector3 before = child->position();
    Vector3 forwardBefore = child->forward();
    // Keeping the pose means new local values: 12 along world x from the grandparent, which faces
    // that way at scale 2, becomes (0,0,6).
    child->SetParent(grandparent, true);
    ExpectNear(child->position(), before);
    ExpectNear(child->forward(), forwardBefore);
    // Without keeping the pose the local values stay, and with no parent above they are the world
    // ones.
    child->SetParent(nullptr, false);
    ExpectNear(child->position(), child->localPosition());
}

TEST_F(TransformChain, RefusesToHangAnObjectUnderItsOwnChild) {
    // The child is two levels down, so the refusal has to look past direct children. A loop in the
    // hierarchy would leave a walk up the parents, such as FreshRotation, without an end.
    grandparent->SetParent(child);
    EXPECT_EQ(grandparent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
    EXPECT_EQ(logLines.size(), 1u);
    ExpectNear(child->position(), {22, 0, 0});
}

// The world pose worked out along the chain, without anything kept from earlier reads.
Vector3 FreshPosition(const Transform& t) {
    // A root has no parent to pass through, so its local position is already its world position.
    return t.parent() ? t.parent()->TransformPoint(t.localPosition()) : t.localPosition();
}

// Climbs to the root and multiplies on the way back. The parent's rotation stands on the left,
// since quaternion products depend on their order.
Quaternion FreshRotation(const Transform& t) {
    return t.parent() ? FreshRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

TEST_F(TransformChain, AWorldPoseReadBeforeAMoveAboveItFollowsTheMove) {
    // A sibling of the parent that serves as its new parent further down, with an offset and turn
    // of its own so that the change of parent makes a difference.
    Transform* uncle = &engine.CreateObject("uncle", grandparent).transform();
    uncle->SetLocalPosition({-3, 1, 0});
    uncle->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    // The moves run in this order on one chain, each from the state the one before it left, so
    // inserting or swapping entries changes what the later ones test.
    const std::vector<std::pair<std::string, std::function<void()>>> moves = {
        {"grandparent moves",
         [&] {
             grandparent->SetPosition({-4, 2, 7});
         }},
        {"grandparent turns",
         [&] {
             grandparent->Rotate({0, 15, 5});
         }},
        {"grandparent grows",
         [&] {
             grandparent->SetLocalScale({1, 3, 0.5f});
         }},
        {"parent moves locally",
         [&] {
             parent->SetLocalPosition({2, -1, 4});
         }},
        {"parent goes under the uncle, keeping its pose", [&] { parent->SetParent(uncle, true); }},
        {"parent goes under the uncle as it stands", [&] { parent->SetParent(uncle, false); }},
        {"parent leaves the hierarchy", [&] { parent->SetParent(nullptr, false); }},
        {"child turns on its own", [&] { child->SetLocalRotation(Quaternion::Euler(10, 20, 30)); }},
    };
    for (const auto& [what, move] : moves) {
        SCOPED_TRACE(what);
        // Reads every pose before the move, so that anything a Transform keeps from a reading is
        // filled in and would be out of date afterwards if the move did not reach it.
        for (Transform* t : {grandparent, parent, child, uncle}) {
            t->position();
            t->rotation();
        }
        move();
        // All four are checked after each move, including those that the move should leave alone.
        for (Transform* t : {grandparent, parent, child, uncle}) {
            SCOPED_TRACE(t->gameObject().name);
            // Exactly the same arithmetic, so exactly the same numbers.
            const Vector3 p = t->position();
            const Vector3 fresh = FreshPosition(*t);
            EXPECT_EQ(p.x, fresh.x);
            EXPECT_EQ(p.y, fresh.y);
            EXPECT_EQ(p.z, fresh.z);
            EXPECT_EQ(t->rotation(), FreshRotation(*t));
        }
    }
}

} // namespace
} // namespace kerbside
