/*
 * Builds the small world that the traffic tests drive by hand. SetUp attaches physics, resets the
 * shared statistics and random seed and starts recording events, and a test then places the
 * objects it needs. Nothing moves until one of the Run methods advances the engine, so a test
 * decides exactly how many frames lie between a change and its check. TearDown ends the recording,
 * because the sink writes into a member of the fixture.
 */
#include "TrafficFixture.hpp"

#include <cmath>

#include "core/Random.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/Physics.hpp"
#include "physics/Rigidbody.hpp"
#include "traffic/TrafficStats.hpp"

namespace kerbside::test {

void TrafficFixture::SetUp() {
    Physics::Install(engine);
    TrafficStats::Current().Reset();
    Random::Seed(11);
    m_sink = EventLog::AddSink([this](const EventLog::Event& e) { events.push_back(e); });
}

void TrafficFixture::TearDown() {
    EventLog::RemoveSink(m_sink);
}

// With the default half extent of 300, x and z each run from -300 to 200 in steps of 100, which
// lays 36 tiles. A tile is 1 m thick and centred at y = -0.5, so its top is at 0.
void TrafficFixture::Ground(float halfExtent) {
    constexpr float kTile = 100;
    for (float x = -halfExtent; x < halfExtent; x += kTile)
        for (float z = -halfExtent; z < halfExtent; z += kTile) {
            SceneObject& tile = engine.CreateObject("Ground");
            tile.transform().SetPosition({x + kTile / 2, -0.5f, z + kTile / 2});
            tile.AddComponent<BoxCollider>().size = {kTile, 1, kTile};
        }
}

SceneObject& TrafficFixture::Node(Vector3 position, const std::string& name) {
    SceneObject& node = engine.CreateObject(name);
    node.tag = "Nodes";
    node.transform().SetPosition(position);
    auto& volume = node.AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {1.5f, 2, 1.5f};
    volume.center = {0, 1, 0};
    node.AddComponent<RoadNode>();
    return node;
}

SceneObject& TrafficFixture::TrafficParent() {
    if (!m_traffic)
        m_traffic = &engine.CreateObject("AI");
    return *m_traffic;
}

SceneObject& TrafficFixture::Vehicle(Vector3 position, float heading,
                                     const TrafficVehicleBuilder::Model& model) {
    engine.BeginBuild();
    SceneObject& root = engine.CreateObject(model.name, &TrafficParent().transform());
    root.transform().SetPosition(position);
    root.transform().SetRotation(Quaternion::Euler(0, heading, 0));
    TrafficVehicleBuilder::BuildInto(root, model, 0);
    engine.EndBuild();
    return root;
}

SceneObject& TrafficFixture::BareVehicle(Vector3 position, float heading) {
    SceneObject& root = engine.CreateObject("Bare", &TrafficParent().transform());
    root.tag = "AIVehicle";
    root.transform().SetPosition(position);
    root.transform().SetRotation(Quaternion::Euler(0, heading, 0));
    root.AddComponent<TrafficVehicle>();
    return root;
}

SceneObject& TrafficFixture::Player(Vector3 position, bool solid) {
    SceneObject& root = engine.CreateObject("PlayerCar");
    root.tag = "Player";
    root.transform().SetPosition(position);
    // The non-solid player is just a tagged position, with no body or collider.
    if (!solid)
        return root;
    auto& body = root.AddComponent<Rigidbody>();
    body.useGravity = false;
    body.mass = 1200;
    SceneObject& shell = engine.CreateObject("CarBody", &root.transform());
    shell.tag = "P";
    auto& box = shell.AddComponent<BoxCollider>();
    box.size = {1.8f, 1.4f, 4.2f};
    box.center = {0, 0.7f, 0};
    return root;
}

void TrafficFixture::RunFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i)
        engine.Frame(frameSeconds);
}

void TrafficFixture::RunSeconds(double seconds, double frameSeconds) {
    // Rounds to the nearest frame, since the division may land just under a whole number and
    // truncating would then lose a frame.
    RunFrames(static_cast<int>(std::lround(seconds / frameSeconds)), frameSeconds);
}

void TrafficFixture::RunSteps(int steps) {
    // The goal is an absolute step count, checked between frames. A frame that runs no physics
    // step just makes the loop go on.
    const std::uint64_t until = engine.physicsSteps() + static_cast<std::uint64_t>(steps);
    while (engine.physicsSteps() < until)
        engine.Frame(kFrame);
}

int TrafficFixture::Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : events)
        n += e.name == event;
    return n;
}

} // namespace kerbside::test
