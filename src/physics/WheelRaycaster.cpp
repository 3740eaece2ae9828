/*
 * Answers the vehicle's suspension rays and keeps what each one struck. BeginStep has to run
 * before the wheels are cast, because castRay numbers its rays with a counter that only BeginStep
 * rewinds. HitOf then reads the records until the next BeginStep clears them.
 */
#include "physics/WheelRaycaster.hpp"

#include "physics/RayTest.hpp"
#include "physics/SolidRayCallback.hpp"

namespace kerbside {

WheelRaycaster::WheelRaycaster(const btCollisionWorld& world, const LayerMatrix& layers,
                               const btCollisionObject& chassis)
    : m_world(world), m_layers(layers), m_chassis(chassis) {}

void WheelRaycaster::BeginStep(int carLayer, int wheelCount) {
    m_layer = carLayer;
    m_next = 0;
    // Every slot is overwritten, so a wheel whose ray misses reads as an empty hit and not as last
    // step's ground.
    m_hits.assign(static_cast<size_t>(wheelCount), Hit{});
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    // Counted before the test, so a miss still uses up its wheel's number.
    int wheel = m_next++;
    SolidRayCallback ray(from, to, ~0u, &m_layers, m_layer, &m_chassis, false);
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
