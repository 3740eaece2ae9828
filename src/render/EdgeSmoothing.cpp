/*
 * Renders the world into an off-screen colour texture with a depth buffer, then filters that
 * texture into the target framebuffer. Init must succeed once before the rest is used; after that
 * each frame calls BeginWorld, draws the world, and calls Resolve. The texture, depth buffer and
 * framebuffer live from frame to frame and are rebuilt only when the size changes. All of it, the
 * destructor included, needs the GL context to be current.
 */
#include "render/EdgeSmoothing.hpp"

#include <epoxy/gl.h>

namespace kerbside {
namespace {

// One triangle that covers the whole screen, made from the vertex number alone: 0, 1 and 2 give
// corners (0,0), (2,0) and (0,2), which land at (-1,-1), (3,-1) and (-1,3) in clip space. The
// parts beyond the screen are clipped away.
const char* kVertexShader = R"(
out vec2 v_uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four reads between the diagonal neighbours (each the mean of four pixels, by the bilinear filter)
// find how steep the change is and which way the edge runs; pixels on an edge then take the mean of
// a few reads along it, and fall back to a shorter run where the longer one overshoots.
const char* kFragmentShader = R"(
in vec2 v_uv;
uniform mediump sampler2D u_picture;
uniform vec2 u_texel;
out vec4 fragColor;

float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}

void main() {
    vec3 centre = texture(u_picture, v_uv).rgb;
    float nw = Luma(texture(u_picture, v_uv + vec2(-0.5, 0.5) * u_texel).rgb);
    float ne = Luma(texture(u_picture, v_uv + vec2(0.5, 0.5) * u_texel).rgb);
    float sw = Luma(texture(u_picture, v_uv + vec2(-0.5, -0.5) * u_texel).rgb);
    float se = Luma(texture(u_picture, v_uv + vec2(0.5, -0.5) * u_texel).rgb);
    float m = Luma(centre);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.04, hi * 0.1)) {
        fragColor = vec4(centre, 1.0);
        return;
    }
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-6.0), vec2(6.0)) * u_texel;
    vec3 near = 0.5 * (texture(u_picture, v_uv - dir * (1.0 / 6.0)).rgb +
                       texture(u_picture, v_uv + dir * (1.0 / 6.0)).rgb);
    vec3 far = near * 0.5 + 0.25 * (texture(u_picture, v_uv - dir * 0.5).rgb +
                                    texture(u_picture, v_uv + dir * 0.5).rgb);
    float farLuma = Luma(far);
    fragColor = vec4(farLuma < lo || farLuma > hi ? near : far, 1.0);
}
)";

} // namespace

EdgeSmoothing::~EdgeSmoothing() {
    Release();
    if (m_emptyArray)
        glDeleteVertexArrays(1, &m_emptyArray);
}

bool EdgeSmoothing::Init(bool openGlEs, std::string& error) {
    if (!m_program.Build(kVertexShader, kFragmentShader, openGlEs, error))
        return false;
    m_uTexel = m_program.Uniform("u_texel");
    m_program.Use();
    // A sampler's unit is kept by the program, so setting it once is enough; it must match the
    // unit 0 that Resolve binds the picture to.
    glUniform1i(m_program.Uniform("u_picture"), 0);
    glUseProgram(0);
    // The core profile refuses to draw without a vertex array bound, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &m_emptyArray);
    return true;
}

void EdgeSmoothing::Release() {
    if (m_framebuffer)
        glDeleteFramebuffers(1, &m_framebuffer);
    if (m_color)
        glDeleteTextures(1, &m_color);
    if (m_depth)
        glDeleteRenderbuffers(1, &m_depth);
    // Zeroed names and sizes make a second call harmless and force the next BeginWorld to build
    // anew.
    m_framebuffer = m_color = m_depth = 0;
    m_width = m_height = 0;
}

bool EdgeSmoothing::BeginWorld(int width, int height) {
    if (width != m_width || height != m_height || !m_framebuffer) {
        Release();
        if (width <= 0 || height <= 0)
            return false;
        glGenTextures(1, &m_color);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The shader reads between pixels and counts on the filter to average them. The default
        // minifying filter would also want mipmaps, which this texture does not have.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Reads past the border repeat the edge pixel instead of bringing in the opposite side of
        // the picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &m_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Leaves the window's framebuffer bound on failure, not the incomplete one.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            return false;
        }
        // The size is recorded only once the framebuffer is complete, so a failed size is tried
        // again on the next call.
        m_width = width;
        m_height = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
    return true;
}

// Needs a BeginWorld that returned true: the texel size divides by the stored width and height.
void EdgeSmoothing::Resolve(unsigned target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, m_width, m_height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_program.Use();
    glUniform2f(m_uTexel, 1.f / static_cast<float>(m_width), 1.f / static_cast<float>(m_height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_color);
    glBindVertexArray(m_emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    // Only the depth test is switched back on; blending and face culling stay off for whatever is
    // drawn next.
    glEnable(GL_DEPTH_TEST);
}

} // namespace kerbside
