/*
 * Fixes one car, one ground and one time step as constants, then drives a chosen number of such
 * cars with Bullet alone. The BareWorld constructor builds the ground, sets the cars out in rows,
 * gives each its motor force and steering once, and runs a warm-up, so a caller only has to call
 * Step and time it. GroundMesh, CarPlace and the constants stand outside BareWorld so that another
 * world can be built from the same figures.
 */
#pragma once

// Cars on a ground of triangles in a bare Bullet world built directly (no engine, no components):
// the floor that the game's own physics and whole frames are measured against.
#include "core/Mesh.hpp"
#include "core/Vector3.hpp"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace kerbside::bench {

constexpr float kStep = 0.02f;
// Two seconds of game time (100 steps of 0.02 s), so that the cars' first settling on their
// springs is over before anything is timed.
constexpr int kWarmUpSteps = 100;
constexpr float kSpacing = 40;
constexpr int kGroundCells = 40;
constexpr float kGroundCell = 100;

// One car, described once for both worlds.
constexpr float kMass = 1200;
constexpr Vector3 kCentreOfMass{0, 0.4f, 0};
constexpr Vector3 kHullCentre{0, 1.0f, 0};
constexpr Vector3 kHullSize{1.8f, 0.6f, 4.2f};
// The front pair comes first: AddCar picks the steered wheels by w < 2.
constexpr Vector3 kWheelPlaces[] = {
    {-0.8f, 0.5f, 1.3f}, {0.8f, 0.5f, 1.3f}, {-0.8f, 0.5f, -1.3f}, {0.8f, 0.5f, -1.3f}};
constexpr float kRadius = 0.35f;
constexpr float kSuspension = 0.3f; // the spring rests at half of it
constexpr float kSpring = 35000;
constexpr float kDamper = 4500;
constexpr float kGrip = 1;
constexpr float kMotorTorque = 150;
constexpr float kSteerDegrees = 10;
constexpr float kDrag = 0.5f;

// A flat grid of triangles with its top at y = 0 and its corner at the origin's far side.
inline std::shared_ptr<const Mesh> GroundMesh() {
    auto mesh = std::make_shared<Mesh>();
    float start = -kGroundCell * kGroundCells / 2;
    for (int z = 0; z <= kGroundCells; ++z)
        for (int x = 0; x <= kGroundCells; ++x)
            mesh->vertices.push_back({start + x * kGroundCell, 0, start + z * kGroundCell});
    // Follows the order the vertices were pushed in, 41 to a row: at(1, 2) is 2 * 41 + 1 = 83.
    auto at = [](int x, int z) { return static_cast<std::uint32_t>(z * (kGroundCells + 1) + x); };
    // Both triangles of a cell are wound so that their normals point up.
    for (int z = 0; z < kGroundCells; ++z)
        for (int x = 0; x < kGroundCells; ++x)
            mesh->indices.insert(mesh->indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z),
                                                       at(x, z + 1), at(x + 1, z + 1)});
    return mesh;
}

// Ten to a row.
inline Vector3 CarPlace(int i) {
    // Car 23 stands in column 3 of row 2, at (120, 0, 80).
    return {static_cast<float>(i % 10) * kSpacing, 0, static_cast<float>(i / 10) * kSpacing};
}

inline btVector3 Bt(Vector3 v) {
    return {v.x, v.y, v.z};
}

struct BareWorld {
    // Declaration order matters: the world takes pointers to the four members above it, so they
    // must be built before it and destroyed after it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btDefaultVehicleRaycaster raycaster{&world};
    std::shared_ptr<const Mesh> groundMesh = GroundMesh();
    std::unique_ptr<btTriangleIndexVertexArray> groundTriangles;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape;
    btBoxShape hullShape{Bt(kHullSize * 0.5f)};
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    explicit BareWorld(int cars) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet reads the mesh's arrays in place, so groundMesh must outlive the shape and its
        // vectors must not be resized.
        groundTriangles = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(groundMesh->triangleCount()),
            reinterpret_cast<int*>(const_cast<std::uint32_t*>(groundMesh->indices.data())),
            3 * sizeof(std::uint32_t), static_cast<int>(groundMesh->vertices.size()),
            const_cast<float*>(&groundMesh->vertices.front().x), sizeof(Vector3));
        groundShape = std::make_unique<btBvhTriangleMeshShape>(groundTriangles.get(), true, true);
        ground = std::make_unique<btRigidBody>(0, nullptr, groundShape.get());
        world.addRigidBody(ground.get());
        for (int i = 0; i < cars; ++i)
            AddCar(CarPlace(i));
        for (int i = 0; i < kWarmUpSteps; ++i)
            Step();
    }

    // The world holds plain pointers and owns none of these objects, so they are taken out before
    // the members are destroyed.
    ~BareWorld() {
        for (auto& v : vehicles)
            world.removeVehicle(v.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        world.removeRigidBody(ground.get());
    }

    void AddCar(Vector3 place) {
        // The body's frame sits at the centre of mass; the hull hangs in a compound above it.
        auto compound = std::make_unique<btCompoundShape>(false);
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(kHullCentre - kCentreOfMass)),
                                &hullShape);
        btVector3 inertia;
        // Needs the hull already in the compound, since the inertia comes from the shape's extent.
        compound->calculateLocalInertia(kMass, inertia);
        auto body = std::make_unique<btRigidBody>(kMass, nullptr, compound.get(), inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(place + kCentreOfMass)));
        // A car that fell asleep would drop out of the step's work and make it look cheaper.
        body->setActivationState(DISABLE_DEACTIVATION);
        float keep = 1 - kDrag * kStep;
        // Bullet scales velocity by (1 - damping)^dt, so the per-step factor is turned into a
        // per-second one: keep is 0.99, 0.99^50 is about 0.605, and the damping is about 0.395.
        body->setDamping(1 - std::pow(keep, 1 / kStep), 0);
        world.addRigidBody(body.get());

        btRaycastVehicle::btVehicleTuning tuning;
        // Bullet multiplies the suspension force by the chassis mass, so spring and damper are
        // divided by it here: 35000 / 1200 is about 29.2.
        tuning.m_suspensionStiffness = kSpring / kMass;
        tuning.m_suspensionCompression = kDamper / kMass;
        tuning.m_suspensionDamping = kDamper / kMass;
        tuning.m_frictionSlip = kGrip;
        tuning.m_maxSuspensionForce = 1e9f;
        float rest = kSuspension * 0.5f;
        // In centimetres: 15 either way about the 0.15 m rest length gives the full 0 to 0.3 m of
        // travel.
        tuning.m_maxSuspensionTravelCm = rest * 100;
        auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w) {
            btWheelInfo& wheel = vehicle->addWheel(Bt(kWheelPlaces[w] - kCentreOfMass), btVector3(0, -1, 0),
                                                   btVector3(-1, 0, 0), rest, kRadius, tuning, w < 2);
            wheel.m_rollInfluence = 1;
        }
        for (int w = 0; w < 4; ++w) {
            // Torque over radius gives the force at the tyre, about 429 N a wheel. The vehicle
            // keeps both settings, so Step need not repeat them.
            vehicle->applyEngineForce(kMotorTorque / kRadius, w);
            vehicle->setSteeringValue(w < 2 ? kSteerDegrees * SIMD_PI / 180 : 0, w);
        }
        world.addVehicle(vehicle.get());
        compounds.push_back(std::move(compound));
        bodies.push_back(std::move(body));
        vehicles.push_back(std::move(vehicle));
    }

    // Zero substeps makes Bullet take one step of exactly kStep, with no time carried over between
    // calls.
    void Step() { world.stepSimulation(kStep, 0, kStep); }
    double FirstCarSpeed() const { return bodies.empty() ? 0 : bodies.front()->getLinearVelocity().length(); }
};

} // namespace kerbside::bench
