#pragma once

#include <vector>

#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

// Keeps the scene tidy: every frame it hangs all particle objects (tagged "Particles") under its
// own object.
class ParticleTidier : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    void Update() override { ManagerParticles(); }

    void ManagerParticles();
    const std::vector<Ref<SceneObject>>& gathered() const { return Particles; }

  private:
    std::vector<Ref<SceneObject>> Particles;
};

} // namespace kerbside
