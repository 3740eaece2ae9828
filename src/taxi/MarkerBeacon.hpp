#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

class MeshRenderer;

// The column of light over a passenger or destination marker: clear from a few streets away, and
// faded out as the taxi comes near, so that at the kerb it does not wash over the picture.
// Sits on the beacon's own object, with its MeshRenderer.
class MarkerBeacon : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kLateUpdate;
    float opacity = 0.55f; // seen from afar
    float goneWithin = 18; // metres from the taxi where it is faded out
    float fullFrom = 45;   // metres from the taxi where it is at full opacity

    void LateUpdate() override;

  private:
    Ref<MeshRenderer> m_renderer;
    Ref<SceneObject> m_taxi;
};

} // namespace kerbside
