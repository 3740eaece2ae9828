/*
 * Delegates each frame's gathering to SceneTidier, passing the list gathered() exposes.
 */
#include "car/ParticleTidier.hpp"

#include "car/SceneTidier.hpp"

namespace kerbside {

void ParticleTidier::ManagerParticles() {
    SceneTidier::Gather(gameObject(), "Particles", Particles);
}

} // namespace kerbside
