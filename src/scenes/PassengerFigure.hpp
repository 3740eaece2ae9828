#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "scenes/PassengerGestures.hpp"

#include <array>
#include <optional>

namespace kerbside {

class SceneObject;

// The passenger at a marker as a person: waves at the taxi while waiting and, once picked up,
// walks to the car and vanishes into it. Only seen: it moves its own parts and nothing else.
class PassengerFigure : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kLateUpdate;
    void Awake() override;
    void LateUpdate() override;
    // The parts as built (torso, head, legs, arms), for whoever wants to see how it stands.
    const std::array<Ref<SceneObject>, FigurePose::PartCount>& parts() const { return m_parts; }
    const PassengerGestures* gestures() const { return m_gestures ? &*m_gestures : nullptr; }

  private:
    void PlaceParts(const FigurePose& pose);

    std::array<Ref<SceneObject>, FigurePose::PartCount> m_parts;
    std::optional<PassengerGestures> m_gestures;
};

} // namespace kerbside
