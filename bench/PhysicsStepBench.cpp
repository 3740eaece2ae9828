// The cost of one physics step with 10 and 100 raycast-vehicle cars: through our physics layer
// (a real engine, cars built from components, Physics::Install) against the same cars in a bare
// Bullet world built directly here. The cars drive slow circles on a ground of triangles (as the
// city's roads are), far enough apart never to meet, so each step is the cars' own work: wheel
// rays, suspension, friction, integration, and for our layer the scene sync, pose write-back and
// contact events around it. The ground is a mesh in both worlds because Bullet's own ray test
// misses large boxes, which would leave the bare cars sitting on their hulls.
#include "BareBulletCars.hpp"
#include "core/Engine.hpp"
#include "core/Mesh.hpp"
#include "core/SceneObject.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/MeshCollider.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "physics/WheelCollider.hpp"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

namespace kerbside {
namespace {

using namespace bench;

// ---------------------------------------------------------------- through our layer

struct OurWorld {
    Engine engine;

    explicit OurWorld(int cars) {
        Physics::Install(engine);
        SceneObject& ground = engine.CreateObject("Ground");
        ground.AddComponent<MeshCollider>().sharedMesh = GroundMesh();
        for (int i = 0; i < cars; ++i)
            AddCar(CarPlace(i));
        for (int i = 0; i < kWarmUpSteps; ++i)
            Step();
    }

    void AddCar(Vector3 place) {
        SceneObject& root = engine.CreateObject("Car");
        root.transform().SetPosition(place);
        auto& body = root.AddComponent<Rigidbody>();
        body.mass = kMass;
        body.drag = kDrag;
        body.angularDrag = 0;
        body.SetCenterOfMass(kCentreOfMass);
        SceneObject& hull = engine.CreateObject("Hull", &root.transform());
        hull.transform().SetLocalPosition(kHullCentre);
        hull.AddComponent<BoxCollider>().size = kHullSize;
        for (int w = 0; w < 4; ++w) {
            SceneObject& wheelObject = engine.CreateObject("Wheel", &root.transform());
            wheelObject.transform().SetLocalPosition(kWheelPlaces[w]);
            auto& wheel = wheelObject.AddComponent<WheelCollider>();
            wheel.radius = kRadius;
            wheel.suspensionDistance = kSuspension;
            wheel.suspensionSpring = {kSpring, kDamper, 0.5f};
            wheel.sidewaysFriction.extremumValue = kGrip;
            wheel.motorTorque = kMotorTorque;
            wheel.steerAngle = w < 2 ? kSteerDegrees : 0;
        }
    }

    void Step() { engine.physics()->Step(kStep); }
    // The first car's speed, to show that both worlds do the same driving.
    double FirstCarSpeed() const {
        for (auto& o : engine.objects())
            if (auto* body = o->GetComponent<Rigidbody>())
                return body->velocity().magnitude();
        return 0;
    }
};

void BM_PhysicsStep_OurLayer(benchmark::State& state) {
    OurWorld ours(static_cast<int>(state.range(0)));
    for (auto _ : state)
        ours.Step();
    state.counters["cars"] = static_cast<double>(state.range(0));
    state.counters["speed"] = ours.FirstCarSpeed();
}

void BM_PhysicsStep_BareBullet(benchmark::State& state) {
    BareWorld bare(static_cast<int>(state.range(0)));
    for (auto _ : state)
        bare.Step();
    state.counters["cars"] = static_cast<double>(state.range(0));
    state.counters["speed"] = bare.FirstCarSpeed();
}

// One car and twelve are what the city alone and the city with its traffic put in play: the
// bare-Bullet floor the whole game's headless cost is held against.
BENCHMARK(BM_PhysicsStep_OurLayer)->Arg(1)->Arg(10)->Arg(12)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep_BareBullet)->Arg(1)->Arg(10)->Arg(12)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kerbside

BENCHMARK_MAIN();
