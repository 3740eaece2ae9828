/*
 * Hands this component's own object to SceneTidier as the holder for objects tagged "Particles".
 */
#include "vehicle/NxParticleManager.hpp"

#include "vehicle/SceneTidier.hpp"

namespace kerbside {

void NxParticleManager::ManagerParticles() {
    SceneTidier::Gather(gameObject(), "Particles", Particles);
}

} // namespace kerbside
