/*
 * Owns a framebuffer with colour and depth renderbuffers. Resize must have returned true before a
 * frame is drawn; Bind then directs drawing here, PresentToWindow copies the result out, and
 * ReadPixels can fetch it later because the copy leaves the picture untouched. The destructor
 * deletes GL objects, so the context must still be current then.
 */
#include "render/FrameTarget.hpp"

#include <epoxy/gl.h>

#include <cstring>

namespace kerbside {

FrameTarget::~FrameTarget() {
    Release();
}

void FrameTarget::Release() {
    if (m_framebuffer)
        glDeleteFramebuffers(1, &m_framebuffer);
    if (m_color)
        glDeleteRenderbuffers(1, &m_color);
    if (m_depth)
        glDeleteRenderbuffers(1, &m_depth);
    // With names and size back at zero, Resize cannot mistake a released target for one that still
    // fits.
    m_framebuffer = m_color = m_depth = 0;
    m_width = m_height = 0;
}

bool FrameTarget::Resize(int width, int height) {
    // The usual case when called every frame: nothing is reallocated and the picture survives.
    if (width == m_width && height == m_height && m_framebuffer)
        return true;
    Release();
    if (width <= 0 || height <= 0)
        return false;
    glGenFramebuffers(1, &m_framebuffer);
    glGenRenderbuffers(1, &m_color);
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Unbound before the check below, so that both outcomes leave the window's framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

void FrameTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

void FrameTarget::PresentToWindow(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    bool same = windowWidth == m_width && windowHeight == m_height;
    // At equal sizes pixels are copied one to one; filtering matters only when the picture is
    // stretched.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool FrameTarget::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (!m_framebuffer)
        return false;
    width = m_width;
    height = m_height;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    // Clears errors left by earlier calls, so that the result at the end speaks only for this
    // read.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL counts rows from the bottom; pictures are stored from the top.
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from the outside in. With a height of 5 it swaps 0 with 4 and 1 with 3, and the
    // middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + row * static_cast<size_t>(y);
        std::uint8_t* b = rgba.data() + row * static_cast<size_t>(height - 1 - y);
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    // The window shows the picture opaque; keep the file that way too.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return glGetError() == GL_NO_ERROR;
}

} // namespace kerbside
