#pragma once

#include <cstdint>
#include <vector>

namespace kerbside {

// The off-screen picture each frame is drawn into before it is copied to the window. It keeps the
// last frame, so a screenshot can be taken at any time after the frame was shown.
class FrameTarget {
  public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    // (Re)allocates when the size changes; false if the GL cannot make the buffers.
    bool Resize(int width, int height);
    void Bind() const;
    // Copies the picture to the window's own framebuffer of the given size, stretched to fit.
    void PresentToWindow(int windowWidth, int windowHeight) const;
    // RGBA rows from the top of the picture down.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    int width() const { return m_width; }
    int height() const { return m_height; }

  private:
    void Release();

    unsigned m_framebuffer = 0, m_color = 0, m_depth = 0;
    int m_width = 0, m_height = 0;
};

} // namespace kerbside
