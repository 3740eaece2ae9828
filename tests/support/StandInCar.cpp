/*
 * Builds the floating test car and fills in the parts the hub builder needs, so it has to run
 * before HubBuilder::Build.
 */
#include "support/StandInCar.hpp"

#include "core/Engine.hpp"
#include "physics/BoxCollider.hpp"

namespace kerbside {

StandInCar StandInCar::Build(Engine& engine, Vector3 position, HubBuilder::CarParts& parts) {
    SceneObject& root = engine.CreateObject("StandInCar");
    root.tag = "Player";
    root.transform().SetPosition(position);
    Rigidbody& body = root.AddComponent<Rigidbody>();
    body.mass = 1200;
    body.useGravity = false;

    SceneObject& hull = engine.CreateObject("Body", &root.transform());
    hull.tag = "P";
    auto& box = hull.AddComponent<BoxCollider>();
    box.size = {1.8f, 1.4f, 4.2f};
    // Raised by half of the 1.4 height, which puts the underside of the box level with the car's
    // root.
    box.center = {0, 0.7f, 0};

    parts.rb = body;
    parts.roofSign = engine.CreateObject("Shashka", &root.transform());
    parts.roofBox = engine.CreateObject("Yashik", &root.transform());
    parts.spoiler = engine.CreateObject("Spoiler", &root.transform());
    return StandInCar{root, body, hull};
}

} // namespace kerbside
