#include "physics/WheelRaycaster.hpp"

#include "physics/RayTest.hpp"
#include "physics/SolidRayCallback.hpp"

namespace kerbside {

WheelRaycaster::WheelRaycaster(const btCollisionWorld& world, const LayerMatrix& layers,
                               const btCollisionObject& chassis)
    : m_world(world), m_layers(layers), m_chassis(chassis) {}

void WheelRaycaster::BeginStep(int carLayer, const btRaycastVehicle& vehicle) {
    m_layer = carLayer;
    m_next = 0;
    const int wheelCount = vehicle.getNumWheels();
    m_hits.assign(static_cast<size_t>(wheelCount), Hit{});
    if (wheelCount == 0)
        return;
    // Each wheel's ray as the vehicle casts it: from its mounting point along the suspension,
    // rest length plus radius.
    const btTransform& chassis = vehicle.getChassisWorldTransform();
    btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 max = -min;
    for (int i = 0; i < wheelCount; ++i) {
        const btWheelInfo& wheel = vehicle.getWheelInfo(i);
        btVector3 from = chassis(wheel.m_chassisConnectionPointCS);
        btVector3 direction = chassis.getBasis() * wheel.m_wheelDirectionCS;
        btVector3 to = from + direction * (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
        min.setMin(from);
        min.setMin(to);
        max.setMax(from);
        max.setMax(to);
    }
    constexpr btScalar kRoom = 0.05f;
    m_nearby.Gather(m_world.getBroadphase(), min - btVector3(kRoom, kRoom, kRoom),
                    max + btVector3(kRoom, kRoom, kRoom));
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    int wheel = m_next++;
    SolidRayCallback ray(from, to, ~0u, &m_layers, m_layer, &m_chassis, false);
    // A ray the gathered box does not hold (cast by someone else) goes through the whole world.
    if (m_nearby.Covers(from, to))
        RayTest::Cast(m_nearby, from, to, ray);
    else
        RayTest::Cast(m_world, from, to, ray);
    if (!ray.hasHit())
        return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    if (wheel >= 0 && wheel < static_cast<int>(m_hits.size()))
        m_hits[wheel] = {ray.hitCollider(), ray.m_collisionObject};
    // The vehicle only needs "something was hit"; it pushes against its own fixed ground body.
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

WheelRaycaster::Hit WheelRaycaster::HitOf(int wheel) const {
    if (wheel < 0 || wheel >= static_cast<int>(m_hits.size()))
        return {};
    return m_hits[wheel];
}

} // namespace kerbside
