#pragma once

#include <vector>

#include "physics/Collider.hpp"
#include "physics/LayerMatrix.hpp"
#include "physics/NearbySolids.hpp"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletCollisionCommon.h>

namespace kerbside {

// The suspension rays of one car: solids only (never triggers), never the car itself, and only
// layers the car's layer collides with. They are short and close together, so once a step the
// solids around the car are gathered and the rays test just those. The vehicle casts its wheels in order once
// per step, so the n-th ray of a step belongs to wheel n; what each one hit is kept for the wheel's ground
// hit.
class WheelRaycaster final : public btVehicleRaycaster {
  public:
    struct Hit {
        Collider* collider = nullptr;
        const btCollisionObject* object = nullptr;
    };

    WheelRaycaster(const btCollisionWorld& world, const LayerMatrix& layers,
                   const btCollisionObject& chassis);

    // Before the vehicle casts its wheels: gathers the solids within reach of every wheel's ray.
    void BeginStep(int carLayer, const btRaycastVehicle& vehicle);
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
    Hit HitOf(int wheel) const;
    // How many solids the last step's rays were tested against.
    size_t nearbySolids() const { return m_nearby.size(); }

  private:
    const btCollisionWorld& m_world;
    const LayerMatrix& m_layers;
    const btCollisionObject& m_chassis;
    int m_layer = 0;
    int m_next = 0;
    std::vector<Hit> m_hits;
    NearbySolids m_nearby;
};

} // namespace kerbside
