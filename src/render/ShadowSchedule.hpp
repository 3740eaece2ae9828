#pragma once

#include "render/ShadowFrame.hpp"

#include <cstdint>

namespace kerbside {

// Decides when the sun's shadow map is drawn again and when the one already drawn still serves.
// A map stays right while neither its frame (it follows the car) nor anything casting into it has
// moved: then it is kept for as long as that holds. Once it is out of date it is redrawn, but at
// most every `every` frames, so a car on the move is not paid for in every frame; until then the
// old map is used with the frame it was drawn in, so the shading never mixes two frames.
class ShadowSchedule {
  public:
    // Whether to draw the map this frame, for the frame wanted now and a signature of where the
    // moving casters stand.
    bool Due(const ShadowFrame& wanted, int mapSize, std::uint64_t castersSignature, int every);
    // The map was drawn in this frame.
    void Drawn(const ShadowFrame& frame, int mapSize, std::uint64_t castersSignature);
    // The map is gone or no longer matches the world (the static city was rebuilt, shadows off).
    void Forget() { m_valid = false; }
    bool valid() const { return m_valid; }
    // The frame the map in use was drawn in.
    const ShadowFrame& drawn() const { return m_drawn; }

    // How far the frame may slide across the sunlight (in texels of the map) or along it (metres)
    // before the map counts as moved.
    static constexpr float kSlideTexels = 0.5f;
    static constexpr float kSlideAlongSun = 20;

  private:
    bool Moved(const ShadowFrame& wanted, int mapSize) const;

    ShadowFrame m_drawn;
    int m_size = 0;
    std::uint64_t m_casters = 0;
    int m_framesSinceDrawn = 0;
    bool m_valid = false;
};

} // namespace kerbside
