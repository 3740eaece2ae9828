#pragma once

#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Template.hpp"
#include "core/Vector3.hpp"
#include "physics/Rigidbody.hpp"

namespace kerbside {

class Controller;
class Engine;
class StopZone;
class ResetBall;

// Builds the hub of a playing scene the same way for the real scenes and for the tests: the
// Controller with every widget it refers to (laid out for a 1920×1080 landscape screen, in their
// starting visibility), the marker templates, the navigation arrow, and the components the widgets
// call (the taxi orders, the shop, the small widgets, the interstitial adverts).
class HubBuilder {
  public:
    // The parts of the player's car that the hub refers to; the car itself is built elsewhere.
    // Any of them may be left empty.
    struct CarParts {
        Ref<Rigidbody> rb;
        Ref<SceneObject> roofSign; // roof sign
        Ref<SceneObject> roofBox;  // box
        Ref<SceneObject> spoiler;
    };

    // Call while the scene is being built (inside the scene's builder), so that every field is
    // set before Awake. Hides the car's roof sign, box and spoiler; the arrow rides above the car.
    static Controller& Build(Engine& engine, const CarParts& car);

    // The waiting passenger: a ring, a figure, a trigger volume and the order component.
    static Template PassengerMarkerTemplate(Controller& hub);
    // The destination: a ring with a beacon, a trigger volume and the order component.
    static Template DestinationMarkerTemplate(Controller& hub);

    // A stop zone (for a crossing) with its stop picture and notice, both hidden until the car
    // is inside. `size` is the box of the trigger volume.
    static StopZone& BuildStopZone(Engine& engine, Vector3 center, Vector3 size);
    // The ball of the ball district at its home spot (hidden until the district opens, as the hub
    // refers to it) and the zone that keeps the hub's ball reset button off while it is occupied.
    static ResetBall& BuildBallAndResetZone(Engine& engine, Controller& hub, Vector3 zoneCenter,
                                            Vector3 zoneSize);
};

} // namespace kerbside
