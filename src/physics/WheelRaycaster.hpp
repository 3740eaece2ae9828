#pragma once

#include <vector>

#include "physics/Collider.hpp"
#include "physics/LayerMatrix.hpp"

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletCollisionCommon.h>

namespace kerbside {

// The suspension rays of one car: solids only (never triggers), never the car itself, and only
// layers the car's layer collides with. The vehicle casts its wheels in order once per step, so
// the n-th ray of a step belongs to wheel n; what each one hit is kept for the wheel's ground hit.
class WheelRaycaster final : public btVehicleRaycaster {
  public:
    struct Hit {
        Collider* collider = nullptr;
        const btCollisionObject* object = nullptr;
    };

    WheelRaycaster(const btCollisionWorld& world, const LayerMatrix& layers,
                   const btCollisionObject& chassis);

    void BeginStep(int carLayer, int wheelCount);
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;
    Hit HitOf(int wheel) const;

  private:
    const btCollisionWorld& m_world;
    const LayerMatrix& m_layers;
    const btCollisionObject& m_chassis;
    int m_layer = 0;
    int m_next = 0;
    std::vector<Hit> m_hits;
};

} // namespace kerbside
