/*
 * Destroys a tagged vehicle on entry, counting and announcing it first; the pending check keeps a
 * second contact from counting the same object twice.
 */
#include "traffic/TrafficRemovalZone.hpp"

#include "physics/Collider.hpp"
#include "traffic/TrafficEvents.hpp"
#include "traffic/TrafficStats.hpp"

namespace kerbside {

void TrafficRemovalZone::OnTriggerEnter(Collider& other) {
    SceneObject& object = other.gameObject();
    if (!object.CompareTag("AIVehicle") || object.isDestroyPending())
        return;
    ++TrafficStats::Current().destroyed;
    TrafficEvents::kDestroyed.Emit(object.name, gameObject().name);
    Object::Destroy(object);
}

} // namespace kerbside
