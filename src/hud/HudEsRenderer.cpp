/*
 * Turns ImGui's draw data into GL ES 3.0 draws through one shader program, one vertex array and a
 * pair of buffers refilled for each list. Init has to succeed before Render: it builds the
 * program, records the vertex format and uploads the font atlas, whose texture name ImGui then
 * hands back in its draw commands. Render sets its own blending, clipping and projection, and a
 * SavedState on its stack puts the caller's settings back on return. The GL names live in the
 * object until the destructor frees them, so the GL and ImGui contexts must outlive it.
 */
#include "hud/HudEsRenderer.hpp"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>

namespace kerbside {
namespace {

// The #version line has to be the first line of the source, so it follows the opening bracket with
// no line break between. Locations 0, 1 and 2 are the attribute numbers that Init sets up; change
// them together.
const char* const kVertexShader = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform mat4 projection;
out vec2 fragmentUv;
out vec4 fragmentColour;
void main() {
    fragmentUv = uv;
    fragmentColour = colour;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

// GLSL ES gives floats no default precision in a fragment shader, so without the precision line
// this does not compile. The colour has straight alpha, not multiplied in, which the blend factors
// in Render count on.
const char* const kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D glyphs;
in vec2 fragmentUv;
in vec4 fragmentColour;
layout(location = 0) out vec4 colour;
void main() {
    colour = fragmentColour * texture(glyphs, fragmentUv);
}
)";

// Returns 0 on failure, which GL never uses as a shader name, and only then writes to error. The
// log is cut to 511 characters; the zeroed buffer makes it an empty string when the driver has
// nothing to say.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("the HUD's shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
}

// What the HUD changes of the GL state, put back after it so that the world's drawing finds its own.
struct SavedState {
    GLint program = 0, vertexArray = 0, arrayBuffer = 0, texture = 0, activeTexture = 0;
    GLboolean blend = GL_FALSE, cull = GL_FALSE, depth = GL_FALSE, scissor = GL_FALSE, stencil = GL_FALSE;
    GLint blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0, blendEqRgb = 0,
          blendEqAlpha = 0;

    // Must be built before the first state change of a frame, since it reads whatever is set at
    // that moment.
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // The 2D binding is kept per texture unit and the query answers for the active one. The
        // HUD draws through unit 0, so that unit is selected first, after the caller's active unit
        // has been noted.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEqRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEqAlpha);
        blend = glIsEnabled(GL_BLEND);
        cull = glIsEnabled(GL_CULL_FACE);
        depth = glIsEnabled(GL_DEPTH_TEST);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        stencil = glIsEnabled(GL_STENCIL_TEST);
    }
    static void Set(GLenum capability, GLboolean on) { on ? glEnable(capability) : glDisable(capability); }
    ~SavedState() {
        glUseProgram(static_cast<GLuint>(program));
        // Unit 0 is still active here, so the texture goes back to the unit it was read from;
        // switching the unit first would bind it to the caller's unit instead.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        // The index buffer binding belongs to the vertex array and returns with it. The
        // GL_ARRAY_BUFFER binding does not, hence its own restore below.
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glBlendEquationSeparate(static_cast<GLenum>(blendEqRgb), static_cast<GLenum>(blendEqAlpha));
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        Set(GL_BLEND, blend);
        Set(GL_CULL_FACE, cull);
        Set(GL_DEPTH_TEST, depth);
        Set(GL_SCISSOR_TEST, scissor);
        Set(GL_STENCIL_TEST, stencil);
    }
};

} // namespace

// Works after a failed or skipped Init too: GL ignores deletion of the name 0. The font has its
// own check because clearing ImGui's texture id needs a live ImGui context.
HudEsRenderer::~HudEsRenderer() {
    if (m_font) {
        ImGui::GetIO().Fonts->SetTexID(nullptr);
        glDeleteTextures(1, &m_font);
    }
    glDeleteBuffers(1, &m_vertices);
    glDeleteBuffers(1, &m_indices);
    glDeleteVertexArrays(1, &m_vertexArray);
    glDeleteProgram(m_program);
}

bool HudEsRenderer::Init(std::string& error) {
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "kerbside_gles3";
    if (!MakeProgram(error))
        return false;
    // A vertex array remembers the index buffer, the enabled attributes and, for each attribute,
    // the buffer bound when its pointer was set. Both buffers are therefore bound before the
    // pointers, and Render can refill them without describing the format again.
    glGenVertexArrays(1, &m_vertexArray);
    glGenBuffers(1, &m_vertices);
    glGenBuffers(1, &m_indices);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indices);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // The colour is four bytes, normalised on the way in: 255 reaches the shader as 1.0. Without
    // GL_TRUE it would arrive as 255.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    MakeFontTexture();
    return true;
}

bool HudEsRenderer::MakeProgram(std::string& error) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    // The fragment shader is tried only once the vertex shader has compiled, so error keeps the
    // first failure. A failed vertex shader leaves 0 in both, and deleting 0 does nothing.
    GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    glLinkProgram(m_program);
    // Attached shaders are only marked for deletion and go away with the program, so nothing else
    // has to keep their names.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        // The unlinked program stays in m_program for the destructor to delete.
        error = "the HUD's shaders do not link";
        return false;
    }
    m_textureUniform = glGetUniformLocation(m_program, "glyphs");
    m_projectionUniform = glGetUniformLocation(m_program, "projection");
    return true;
}

// Asking for the pixels builds the atlas if need be, so the fonts must have been added by now.
void HudEsRenderer::MakeFontTexture() {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &m_font);
    glBindTexture(GL_TEXTURE_2D, m_font);
    // The default minifying filter wants mipmaps; with only level 0 uploaded the texture would be
    // incomplete and the glyphs would not show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(m_font)));
}

// Every list is uploaded whole and drawn command by command, each clipped by the scissor. Lists
// never need a vertex offset: the HUD does not announce that it could take one, so ImGui keeps each
// list within its index type.
void HudEsRenderer::Render(const ImDrawData& data) {
    // ImGui's coordinates may be coarser than the framebuffer's: 1280x720 at a scale of 2 is
    // 2560x1440 pixels. An empty framebuffer, as with a minimised window, returns before any GL
    // call.
    const float scaleX = data.FramebufferScale.x, scaleY = data.FramebufferScale.y;
    const int framebufferWidth = static_cast<int>(data.DisplaySize.x * scaleX);
    const int framebufferHeight = static_cast<int>(data.DisplaySize.y * scaleY);
    if (framebufferWidth <= 0 || framebufferHeight <= 0 || data.CmdListsCount == 0)
        return;
    SavedState saved;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has factors of its own so that drawing over an opaque picture leaves it opaque:
    // half-transparent over 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);

    const float left = data.DisplayPos.x, right = left + data.DisplaySize.x;
    const float top = data.DisplayPos.y, bottom = top + data.DisplaySize.y;
    // Column by column, as GL reads it. For a 1920x1080 display at the origin, x 960 becomes 2 /
    // 1920 * 960 - 1 = 0, y 0 becomes 1 and y 1080 becomes -1: ImGui's y grows downwards, GL's
    // upwards.
    const float projection[16] = {2 / (right - left),
                                  0,
                                  0,
                                  0,
                                  0,
                                  2 / (top - bottom),
                                  0,
                                  0,
                                  0,
                                  0,
                                  -1,
                                  0,
                                  (right + left) / (left - right),
                                  (top + bottom) / (bottom - top),
                                  0,
                                  1};
    glUseProgram(m_program);
    glUniform1i(m_textureUniform, 0);
    glUniformMatrix4fv(m_projectionUniform, 1, GL_FALSE, projection);
    glBindVertexArray(m_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertices);
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx), list.IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value and not a function, so it must
                // not be called.
                if (command.UserCallback != ImDrawCallback_ResetRenderState)
                    command.UserCallback(&list, &command);
                continue;
            }
            const float x0 = (command.ClipRect.x - left) * scaleX, y0 = (command.ClipRect.y - top) * scaleY;
            const float x1 = (command.ClipRect.z - left) * scaleX, y1 = (command.ClipRect.w - top) * scaleY;
            // An empty clip box draws nothing, and a negative width or height would be a GL error.
            if (x1 <= x0 || y1 <= y0)
                continue;
            // The scissor counts y from the bottom: in a framebuffer 1080 high, a clip from y 100
            // to 300 starts at 1080 - 300 = 780 and is 200 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(framebufferHeight - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::intptr_t>(command.GetTexID())));
            // IdxOffset counts indices while GL wants bytes: with 16-bit indices an offset of 6
            // becomes 12.
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), indexType,
                reinterpret_cast<void*>(static_cast<std::intptr_t>(command.IdxOffset * sizeof(ImDrawIdx))));
        }
    }
}

} // namespace kerbside
