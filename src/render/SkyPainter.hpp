#pragma once

#include "core/Color.hpp"
#include "core/Quaternion.hpp"
#include "core/Vector3.hpp"
#include "render/ShaderProgram.hpp"

#include <string>

namespace kerbside {

struct ViewPose;

// The sky behind the world: a gradient from the haze at the horizon up to the camera's sky colour,
// with the sun's disc and glow and fair-weather clouds from a texture baked at start-up. Drawn after the
// opaque world at the far plane, so only pixels the world left open are shaded.
class SkyPainter {
  public:
    SkyPainter() = default;
    ~SkyPainter();
    SkyPainter(const SkyPainter&) = delete;
    SkyPainter& operator=(const SkyPainter&) = delete;

    bool Init(bool openGlEs, std::string& error);
    void Draw(const ViewPose& view, float aspect, Vector3 towardsSun);

    // The haze the far world fades into, which the sky meets at the horizon.
    static Color HorizonOf(const Color& sky);

  private:
    void UploadClouds();

    ShaderProgram m_program;
    unsigned m_emptyArray = 0, m_clouds = 0;
    int m_uForward = -1, m_uRight = -1, m_uUp = -1, m_uZenith = -1, m_uHorizon = -1, m_uSun = -1;
};

} // namespace kerbside
