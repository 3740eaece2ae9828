#pragma once

#include "hud/HudLayout.hpp"

namespace kerbside {

class Slider;

// Where a slider's knob is drawn and where a finger can take it, shared by the painter and the
// pointer so that what the player sees is what the thumb hits. The knob's centre travels between
// its own radius from each end, so that it is drawn whole at the ends, and the hit area covers the
// drawn knob and is at least a thumb tall.
class SliderGeometry {
  public:
    // A thumb on a phone is about this many window pixels across.
    static constexpr float kThumbPixels = 48;

    SliderGeometry(const ScreenRect& track, bool held);

    const ScreenRect& track() const { return m_track; }
    float knobRadius() const { return m_radius; }
    // Window x of the knob's centre at a share 0..1 of the way along.
    float KnobX(float share) const;
    // The share 0..1 of the way along for a knob centred at window x.
    float ShareAt(float x) const;
    // Window pixels the knob moves for the whole range.
    float travel() const;
    ScreenRect HitArea() const;

  private:
    ScreenRect m_track;
    float m_radius;
};

} // namespace kerbside
