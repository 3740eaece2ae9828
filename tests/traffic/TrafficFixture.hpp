#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Engine.hpp"
#include "core/EventLog.hpp"
#include "core/SceneObject.hpp"
#include "core/Vector3.hpp"
#include "scenes/TrafficVehicleBuilder.hpp"
#include "traffic/RoadNode.hpp"
#include "traffic/TrafficVehicle.hpp"

namespace kerbside::test {

// A small traffic world: an engine with physics, a flat ground, road nodes, traffic vehicles
// under the "AI" parent and a stand-in for the player's car. Records the game events.
class TrafficFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override;
    void TearDown() override;

    // A flat ground of 100 m tiles around the origin, its top at y = 0.
    void Ground(float halfExtent = 300);
    // A road node with its trigger volume, tagged "Nodes".
    SceneObject& Node(Vector3 position, const std::string& name = "Node");
    RoadNode& NodeOf(SceneObject& node) { return *node.GetComponent<RoadNode>(); }
    // The traffic parent, made on first use.
    SceneObject& TrafficParent();
    // A traffic vehicle of the model standing at `position`, facing `heading` degrees.
    SceneObject& Vehicle(Vector3 position, float heading = 0,
                         const TrafficVehicleBuilder::Model& model = TrafficVehicleBuilder::Car());
    // A vehicle brain on its own, without body or wheels: its measured speed is whatever the test
    // writes into `currentspeed`.
    SceneObject& BareVehicle(Vector3 position, float heading = 0);
    TrafficVehicle& AiOf(SceneObject& vehicle) { return *vehicle.GetComponent<TrafficVehicle>(); }
    // The player's car as the traffic sees it: a root tagged "Player" with a box collider on a
    // child tagged "P", floating (no gravity) where it is put.
    SceneObject& Player(Vector3 position, bool solid = true);

    void RunFrames(int frames, double frameSeconds = kFrame);
    void RunSeconds(double seconds, double frameSeconds = kFrame);
    // Frames until `steps` more physics steps have run.
    void RunSteps(int steps);
    int Count(const std::string& event) const;

    Engine engine;
    std::vector<EventLog::Event> events;

  private:
    int m_sink = 0;
    SceneObject* m_traffic = nullptr;
};

} // namespace kerbside::test
