/*
 * Owns a depth texture and the framebuffer that draws into it. Resize must succeed before
 * BeginDrawing, which leaves the map bound as the target; once the casters are drawn, BindTexture
 * offers the same depth to the shader that reads it.
 */
#include "render/ShadowMap.hpp"

#include <epoxy/gl.h>

namespace kerbside {

ShadowMap::~ShadowMap() {
    Release();
}

void ShadowMap::Release() {
    if (m_framebuffer)
        glDeleteFramebuffers(1, &m_framebuffer);
    if (m_depth)
        glDeleteTextures(1, &m_depth);
    // Zeroed handles make a second Release harmless and turn ready() false.
    m_framebuffer = m_depth = 0;
    m_size = 0;
}

bool ShadowMap::Resize(int size) {
    if (size == m_size && m_framebuffer)
        return true;
    Release();
    if (size <= 0)
        return false;
    glGenTextures(1, &m_depth);
    glBindTexture(GL_TEXTURE_2D, m_depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of comparing depths, not the depth itself, as a shadow
    // sampler requires.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &m_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_depth, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment, so colour output and reading are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    m_size = size;
    return true;
}

void ShadowMap::BeginDrawing() const {
    // The caller must put back its own framebuffer and viewport afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    glViewport(0, 0, m_size, m_size);
    // 1 is the furthest depth, so under GL_LEQUAL an untouched texel leaves everything lit.
    glClearDepthf(1);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindTexture(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, m_depth);
}

} // namespace kerbside
