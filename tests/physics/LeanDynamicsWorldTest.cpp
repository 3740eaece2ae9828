/*
 * Steps one scripted Bullet scene twice, once in btDiscreteDynamicsWorld and once in
 * LeanDynamicsWorld, and demands the same bits from both after every step. World builds the scene
 * from fixed numbers, so two instances differ just in the world class picked by the constructor's
 * flag. Step poses the kinematic objects, applies the changes due at that step number and then
 * simulates, so it must be called with 0, 1, 2 and so on without gaps. The second test reads the
 * lean world's list of moving objects once the objects taken out are back in.
 */
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "physics/LeanDynamicsWorld.hpp"

#include <btBulletDynamicsCommon.h>

namespace kerbside::test {
namespace {

// One Bullet world with its parts, the objects a scene puts in it, and a script of changes run
// step by step: a pile of crates falling among standing boxes and standing triggers, a kinematic
// slab sweeping through, a trigger riding on a crate; standing boxes taken out and put back, a
// crate taken out and put back, a crate turned kinematic while in the world.
struct World {
    // Members are destroyed in reverse order, so the objects go before the world, and the world
    // before the solver, broadphase and dispatcher it points to.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape ground{btVector3(50, 1, 50)};
    btBoxShape post{btVector3(0.3f, 1.5f, 0.3f)};
    btBoxShape crate{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ball{0.4f};
    btBoxShape slab{btVector3(3, 0.2f, 0.5f)};
    std::vector<std::unique_ptr<btCollisionObject>> standing;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btCollisionObject> riding;

    explicit World(bool lean) {
        if (lean)
            world = std::make_unique<LeanDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
        else
            world =
                std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
        // Bullet then refreshes the bounds of active objects only; a sleeping post keeps the
        // bounds it got when it was added.
        world->setForceUpdateAllAabbs(false);
        Stand(ground, btVector3(0, -1, 0), false);
        // The 13 by 13 posts become standing[1] to standing[169], after the ground at 0. A
        // remainder of 0 also comes out for negative multiples, so sums of -10, -5, 0, 5 and 10
        // make triggers.
        for (int x = -6; x <= 6; ++x)
            for (int z = -6; z <= 6; ++z)
                Stand(post, btVector3(x * 1.7f, 1.5f, z * 1.7f + 0.4f), (x + z) % 5 == 0);
        // Every third body from 0 on is a ball, the others are crates. Each starts 1.1 higher than
        // the one before, from 4 up to 18.3.
        for (int i = 0; i < 14; ++i) {
            btCollisionShape* shape = i % 3 == 0 ? static_cast<btCollisionShape*>(&ball) : &crate;
            Body(*shape, 2, btVector3((i % 4) * 0.9f - 1.3f, 4 + i * 1.1f, (i % 3) * 0.8f - 0.7f));
        }
        // The slab must be added last, because Step finds it as bodies.back().
        Body(slab, 0, btVector3(-8, 0.4f, 0.2f), true);
        riding = std::make_unique<btCollisionObject>();
        riding->setCollisionShape(&crate);
        riding->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Without this state the trigger could count as inactive, and its bounds would stop
        // following the crate.
        riding->forceActivationState(DISABLE_DEACTIVATION);
        world->addCollisionObject(riding.get(), 8, 1 | 2);
    }

    ~World() {
        // Removal shrinks the world's array, so walking from the end keeps every index valid. The
        // objects must leave while the broadphase that holds their proxies still exists.
        for (int i = world->getNumCollisionObjects() - 1; i >= 0; --i)
            world->removeCollisionObject(world->getCollisionObjectArray()[i]);
    }

    void Stand(btCollisionShape& shape, const btVector3& at, bool trigger) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), at.x() * 0.1f), at));
        int flags = btCollisionObject::CF_STATIC_OBJECT;
        if (trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        // The object is put to sleep before it is added, so the world has no step in which it is
        // awake.
        object->forceActivationState(ISLAND_SLEEPING);
        // Bullet pairs two objects only if each one's mask holds the other's group. Triggers (4)
        // thus meet bodies (2) alone, while solids (1) meet bodies and the riding trigger (8).
        world->addCollisionObject(object.get(), trigger ? 4 : 1, trigger ? 2 : 2 | 8);
        standing.push_back(std::move(object));
    }

    btRigidBody& Body(btCollisionShape& shape, btScalar mass, const btVector3& at, bool kinematic = false) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape.calculateLocalInertia(mass, inertia);
        // With no motion state, the body's own world transform is its only pose, so Step can move
        // the slab by setting that.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        auto body = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        world->addRigidBody(body.get(), 2, 1 | 2 | 4 | 8);
        bodies.push_back(std::move(body));
        return *bodies.back();
    }

    void Step(int step) {
        // The slab sweeps through the pile, then parks out of everyone's way so the pile can rest.
        btRigidBody& sweeper = *bodies.back();
        btTransform pose = sweeper.getWorldTransform();
        // 150 steps of 0.08 carry the slab from x = -8 to x = 4.
        pose.getOrigin() += step < 150 ? btVector3(0.08f, 0, 0) : btVector3(0, 0, 0);
        if (step == 150)
            pose.setOrigin(btVector3(0, 0.4f, 40));
        sweeper.setWorldTransform(pose);
        // The trigger takes the crate's pose from before this step, so it trails the crate by one
        // step.
        riding->setWorldTransform(bodies[1]->getWorldTransform());
        // Posts 80 to 89 are the row x = 0 with z from -5 to 4, in the middle of the pile. They
        // stay owned by standing while out of the world.
        if (step == 40)
            for (int i = 80; i < 90; ++i)
                world->removeCollisionObject(standing[i].get());
        if (step == 90)
            for (int i = 80; i < 90; ++i)
                world->addCollisionObject(standing[i].get(), 1, 2 | 8);
        // Body 3 is a ball, as 3 % 3 is 0. It keeps its pose and velocity while out, so the
        // comparison can go on reading it.
        if (step == 60)
            world->removeRigidBody(bodies[3].get());
        if (step == 110)
            world->addRigidBody(bodies[3].get(), 2, 1 | 2 | 4 | 8);
        if (step == 130) {
            // Turned kinematic without leaving the world, as Bullet allows.
            bodies[5]->setCollisionFlags(bodies[5]->getCollisionFlags() |
                                         btCollisionObject::CF_KINEMATIC_OBJECT);
            bodies[5]->setActivationState(DISABLE_DEACTIVATION);
        }
        // With 0 substeps Bullet takes exactly one step of the given length and carries no time
        // over, so one call is one step.
        world->stepSimulation(btScalar(1) / 50, 0, btScalar(1) / 50);
    }
};

bool SameBits(const btTransform& a, const btTransform& b) {
    // The matrix form leaves out the unused fourth scalar of Bullet's vectors, whose bits could
    // differ for no reason. Comparing bytes also tells 0 from -0, which == would not.
    btScalar x[16], y[16];
    a.getOpenGLMatrix(x);
    b.getOpenGLMatrix(y);
    return std::memcmp(x, y, sizeof x) == 0;
}

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a, &b, 3 * sizeof(btScalar)) == 0;
}

// Counts points, not manifolds, since a manifold can exist for a pair whose bounds overlap without
// a contact.
int ContactPoints(btDispatcher& dispatcher) {
    int points = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
        points += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
    return points;
}

TEST(LeanDynamicsWorldTest, StepsBitForBitAsBulletsOwnWorld) {
    World plain(false), lean(true);
    bool touched = false;
    for (int step = 0; step < 600; ++step) {
        plain.Step(step);
        lean.Step(step);
        SCOPED_TRACE(step);
        // The fatal checks stop at the first step that differs; after it, every later state would
        // differ as well.
        ASSERT_EQ(ContactPoints(plain.dispatcher), ContactPoints(lean.dispatcher));
        touched = touched || ContactPoints(plain.dispatcher) > 0;
        for (size_t i = 0; i < plain.bodies.size(); ++i) {
            SCOPED_TRACE(i);
            const btRigidBody& a = *plain.bodies[i];
            const btRigidBody& b = *lean.bodies[i];
            ASSERT_TRUE(SameBits(a.getWorldTransform(), b.getWorldTransform()));
            ASSERT_TRUE(SameBits(a.getLinearVelocity(), b.getLinearVelocity()));
            ASSERT_TRUE(SameBits(a.getAngularVelocity(), b.getAngularVelocity()));
            ASSERT_EQ(a.getActivationState(), b.getActivationState());
            ASSERT_EQ(a.getIslandTag(), b.getIslandTag());
        }
    }
    EXPECT_TRUE(touched) << "the pile never touched anything";
    // The slab and body 5 have deactivation disabled, so only the other bodies can add to this
    // count.
    int asleep = 0;
    for (auto& body : plain.bodies)
        asleep += body->getActivationState() == ISLAND_SLEEPING;
    EXPECT_GT(asleep, 0) << "no island fell asleep: the islands were never put to the test";
}

TEST(LeanDynamicsWorldTest, WalksOnlyWhatCanMoveInWorldOrder) {
    World lean(true);
    auto& world = static_cast<LeanDynamicsWorld&>(*lean.world);
    for (int step = 0; step < 120; ++step)
        lean.Step(step);
    const std::vector<btCollisionObject*>& moving = world.MovingObjects();
    // The crates (one of them out since step 60 and back at 110), the slab and the riding trigger.
    EXPECT_EQ(moving.size(), lean.bodies.size() + 1);
    // The list must follow the order of the world's own array with no object twice, hence the
    // strictly rising indices. Body 3 was added again at step 110, so its place may have changed.
    for (size_t i = 0; i < moving.size(); ++i) {
        EXPECT_TRUE(btRigidBody::upcast(moving[i]) || !moving[i]->isStaticObject());
        EXPECT_EQ(world.getCollisionObjectArray()[moving[i]->getWorldArrayIndex()], moving[i]);
        if (i > 0) {
            EXPECT_LT(moving[i - 1]->getWorldArrayIndex(), moving[i]->getWorldArrayIndex());
        }
    }
    for (auto& object : lean.standing)
        EXPECT_EQ(object->getActivationState(), ISLAND_SLEEPING);
}

} // namespace
} // namespace kerbside::test
