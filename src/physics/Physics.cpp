/*
 * Passes static calls on to the physics world of the current engine, which is looked up anew for
 * each call. Without a world, the setters log a line and do nothing, while the queries answer
 * quietly: no hit, no ignored layers, Earth's gravity.
 */
#include "physics/Physics.hpp"

#include <memory>

#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "physics/PhysicsWorld.hpp"

namespace kerbside {
namespace {

constexpr Vector3 kEarthGravity{0, -9.81f, 0};

PhysicsWorld* World(const char* asking) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world)
        Log::Line(std::string(asking) + ": no physics world is installed");
    return world;
}

} // namespace

void Physics::Install(Engine& engine) {
    // The old world lets go of every component first, so the new one can take them all in.
    engine.SetPhysics(nullptr);
    auto world = std::make_unique<PhysicsWorld>(engine);
    // The pointer is moved into the engine on the next line and is empty afterwards, so adoption
    // goes through this reference.
    PhysicsWorld& installed = *world;
    engine.SetPhysics(std::move(world));
    // Components that already exist join here; otherwise a world installed into a filled scene
    // would start without them.
    installed.AdoptComponents();
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = World("IgnoreLayerCollision"))
        world->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->GetIgnoreLayerCollision(layerA, layerB);
}

Vector3 Physics::gravity() {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->gravity() : kEarthGravity;
}

void Physics::SetGravity(Vector3 g) {
    if (PhysicsWorld* world = World("SetGravity"))
        world->SetGravity(g);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      unsigned layerMask) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::RaycastScenery(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // All layers are let through; the final flag is what leaves out colliders carried by bodies.
    return world && world->RaycastWith(origin, direction, hit, maxDistance, kAllLayers, true);
}

} // namespace kerbside
