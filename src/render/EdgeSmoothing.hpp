#pragma once

#include "render/ShaderProgram.hpp"

#include <string>

namespace kerbside {

// Smooths the stair steps along the world's edges (poles, kerb lines, roof lines) after it is drawn:
// the world goes into a picture of its own, and one pass over the screen blends each pixel on a
// sharp change of brightness along the edge it lies on. Far cheaper on a software renderer than
// drawing every pixel several times; flat areas cost five texture reads and are left as they were.
class EdgeSmoothing {
  public:
    EdgeSmoothing() = default;
    ~EdgeSmoothing();
    EdgeSmoothing(const EdgeSmoothing&) = delete;
    EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

    bool Init(bool openGlEs, std::string& error);
    // Makes the world's picture this size (again if it changed) and binds it for drawing; false if
    // the GL cannot make it, and then the world is drawn straight to the frame instead.
    bool BeginWorld(int width, int height);
    // Draws the smoothed picture into the framebuffer `target` (of the same size).
    void Resolve(unsigned target);

  private:
    void Release();

    ShaderProgram m_program;
    int m_uTexel = -1;
    unsigned m_emptyArray = 0;
    unsigned m_framebuffer = 0, m_color = 0, m_depth = 0;
    int m_width = 0, m_height = 0;
};

} // namespace kerbside
