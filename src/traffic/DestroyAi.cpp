/*
 * Takes tagged traffic out of the scene on contact, counting and logging each removal once: an
 * object already marked for destruction is passed over.
 */
#include "traffic/DestroyAi.hpp"

#include "core/EventLog.hpp"
#include "physics/Collider.hpp"
#include "traffic/TrafficStats.hpp"

namespace kerbside {

void DestroyAi::OnTriggerEnter(Collider& other) {
    SceneObject& object = other.gameObject();
    if (!object.CompareTag("AIVehicle") || object.isDestroyPending())
        return;
    ++TrafficStats::Current().destroyed;
    EventLog::Emit("traffic_destroyed", {{"vehicle", object.name}, {"volume", gameObject().name}});
    Object::Destroy(object);
}

} // namespace kerbside
