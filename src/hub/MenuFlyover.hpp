#pragma once

#include "core/Component.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

// The slow flight of the main menu's camera round the city: a circle at a steady height, always
// looking at its centre, so the streets and roofs turn gently behind the buttons.
class MenuFlyover : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    Vector3 centre;
    float radius = 220;
    float height = 70;
    float secondsPerTurn = 150;
    float startDegrees = 200;

    void Start() override;
    void Update() override;

    // Where the camera is after `seconds` of flight.
    Vector3 PositionAt(double seconds) const;

  private:
    void PlaceAt(double seconds);

    double m_seconds = 0;
};

} // namespace kerbside
