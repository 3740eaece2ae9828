#pragma once

#include <string>
#include <vector>

#include "core/Color.hpp"
#include "core/Template.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class SceneObject;

// The traffic's vehicle templates: a car, a van and a bus, each a body on four physics wheels
// (front steering, all four driven) with its TrafficVehicle, a sensor sphere in front, and its
// meshes. The root of a built vehicle carries the tag "AIVehicle" and a small core collider with
// it, so that removal volumes take the whole vehicle; the body's own collider is untagged, so
// that the vehicles behind brake for it; the sensor, a trigger, is tagged "AIVehicle" too, so
// that a vehicle touched from behind by another's sensor does not stop for it.
class TrafficVehicleBuilder {
  public:
    struct Model {
        std::string name;
        float mass = 1200;
        Vector3 bodySize{1.75f, 0.8f, 4.2f};
        float bodyBottom = 0.35f; // above the ground the car stands on
        float wheelRadius = 0.33f;
        float halfTrack = 0.75f;
        float frontAxle = 1.3f;
        float rearAxle = -1.3f;
        float suspensionDistance = 0.3f;
        float sensorRadius = 1.0f;
        float sensorHeight = 1.2f;
        float sensorGap = 1.2f; // from the front of the body to the sensor's centre
        // Scene data of its TrafficVehicle.
        float engineTorque = 260;
        float topspeed = 50;
        float distanceApart = 6.5f;
        float maxSteerAngle = 35;
        std::vector<Color> paints;
        bool bus = false;
    };

    static Model Car();
    static Model Van();
    static Model Bus();
    static Template TemplateOf(const Model& model);
    // Builds one vehicle of the model into an object made by the caller.
    static void BuildInto(SceneObject& root, const Model& model, int paint);
};

} // namespace kerbside
