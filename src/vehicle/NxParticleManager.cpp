#include "vehicle/NxParticleManager.hpp"

#include "vehicle/SceneTidier.hpp"

namespace kerbside {

void NxParticleManager::ManagerParticles() { Particles = SceneTidier::Gather(gameObject(), "Particles"); }

} // namespace kerbside
