/*
 * Paints the sky as one screen-filling triangle whose fragments turn a view direction into a
 * colour gradient, clouds and a sun glow. Init builds the program, sets the uniforms that stay
 * constant and uploads the cloud texture; it must succeed before Draw, which sends only what
 * changes with the view and the sun. Both rely on the clouds being on the same texture unit.
 */
#include "render/SkyPainter.hpp"

#include "core/Mathf.hpp"
#include "render/CloudTexture.hpp"
#include "render/ViewPoint.hpp"

#include <epoxy/gl.h>

#include <cmath>

namespace kerbside {
namespace {

// One triangle over the whole screen, at the far plane.
const char* kVertexShader = R"(
uniform vec3 u_forward;
uniform vec3 u_right;
uniform vec3 u_up;
out vec3 v_direction;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_direction = u_forward + corner.x * u_right + corner.y * u_up;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Clouds are read from a texture baked at start-up, laid on a plane high over the city, thinned
// towards the horizon (where the haze takes over) and lit on the side towards the sun.
const char* kFragmentShader = R"(
in vec3 v_direction;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_sun;
uniform mediump sampler2D u_clouds;
uniform float u_cloudScale;
out vec4 fragColor;

void main() {
    vec3 d = normalize(v_direction);
    float height = clamp(d.y, 0.0, 1.0);
    vec3 sky = mix(u_horizon, u_zenith, sqrt(height));
    float towardsSun = max(dot(d, u_sun), 0.0);
    vec2 onPlane = d.xz / max(d.y, 0.02);
    float cover = texture(u_clouds, onPlane * u_cloudScale).r * smoothstep(0.02, 0.25, d.y);
    vec3 cloud = mix(vec3(0.8, 0.83, 0.88), vec3(1.0, 0.98, 0.95), 0.4 + 0.6 * towardsSun);
    sky = mix(sky, cloud, cover * 0.85);
    sky += vec3(1.0, 0.9, 0.7) * (0.18 * pow(towardsSun, 6.0) + 0.9 * pow(towardsSun, 900.0));
    fragColor = vec4(sky, 1.0);
}
)";

// Broad clouds a little over half a unit of the cloud plane across, as seen from the street.
constexpr float kBroadCloudsPerUnit = 1.6f;
// The sampler uniform is set to this unit once, so Draw must bind the clouds here.
constexpr int kCloudUnit = 3;

} // namespace

SkyPainter::~SkyPainter() {
    if (m_emptyArray)
        glDeleteVertexArrays(1, &m_emptyArray);
    if (m_clouds)
        glDeleteTextures(1, &m_clouds);
}

bool SkyPainter::Init(bool openGlEs, std::string& error) {
    if (!m_program.Build(kVertexShader, kFragmentShader, openGlEs, error))
        return false;
    m_uForward = m_program.Uniform("u_forward");
    m_uRight = m_program.Uniform("u_right");
    m_uUp = m_program.Uniform("u_up");
    m_uZenith = m_program.Uniform("u_zenith");
    m_uHorizon = m_program.Uniform("u_horizon");
    m_uSun = m_program.Uniform("u_sun");
    // glUniform calls write to the program in use, so it has to be bound before the two constants
    // below are set.
    m_program.Use();
    glUniform1i(m_program.Uniform("u_clouds"), kCloudUnit);
    // The texture coordinate grows by 1.6 / kBroadCells per unit of the cloud plane, so the
    // picture repeats every kBroadCells / 1.6 units.
    glUniform1f(m_program.Uniform("u_cloudScale"),
                kBroadCloudsPerUnit / static_cast<float>(CloudTexture::kBroadCells));
    glUseProgram(0);
    // A core profile refuses to draw without a vertex array, even though the shader needs no
    // attributes and works from gl_VertexID alone.
    glGenVertexArrays(1, &m_emptyArray);
    UploadClouds();
    return true;
}

void SkyPainter::UploadClouds() {
    const std::vector<std::uint8_t> pixels = CloudTexture::Pixels();
    glGenTextures(1, &m_clouds);
    glActiveTexture(GL_TEXTURE0 + kCloudUnit);
    glBindTexture(GL_TEXTURE_2D, m_clouds);
    // Rows are tightly packed single bytes; the default alignment of 4 would expect padding for
    // widths not divisible by four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, CloudTexture::kSize, CloudTexture::kSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, pixels.data());
    // One level per read: near the horizon, where many texels fall in a pixel, the haze hides the step.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Plane coordinates run far outside 0..1 near the horizon, so the texture has to tile.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Must follow the upload of level 0; with a mipmap filter and no smaller levels the texture
    // would be incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
}

// Moves each channel halfway to a pale grey: a red of 0.5 becomes 0.5 + 0.43 * 0.5 = 0.715.
Color SkyPainter::HorizonOf(const Color& sky) {
    const float haze = 0.5f;
    return {sky.r + (0.93f - sky.r) * haze, sky.g + (0.93f - sky.g) * haze, sky.b + (0.94f - sky.b) * haze,
            1};
}

void SkyPainter::Draw(const ViewPose& view, float aspect, Vector3 towardsSun) {
    // Right and up are scaled to reach the edges of the view one unit ahead. With a 90 degree
    // vertical field tanHalf is 1, so at an aspect of 2 the top right corner looks along forward +
    // 2 right + 1 up.
    float tanHalf = std::tan(view.fieldOfView * Mathf::Deg2Rad * 0.5f);
    Vector3 forward = view.rotation * Vector3::forward();
    Vector3 right = view.rotation * Vector3::right() * (tanHalf * aspect);
    Vector3 up = view.rotation * Vector3::up() * tanHalf;
    Color horizon = HorizonOf(view.backgroundColor);
    const Color& zenith = view.backgroundColor;
    m_program.Use();
    glUniform3f(m_uForward, forward.x, forward.y, forward.z);
    glUniform3f(m_uRight, right.x, right.y, right.z);
    glUniform3f(m_uUp, up.x, up.y, up.z);
    glUniform3f(m_uZenith, zenith.r, zenith.g, zenith.b);
    glUniform3f(m_uHorizon, horizon.r, horizon.g, horizon.b);
    // Has to be of unit length: the shader raises its dot product with the view direction to the
    // power 900, so a small error in length changes the sun's disc greatly.
    glUniform3f(m_uSun, towardsSun.x, towardsSun.y, towardsSun.z);
    glActiveTexture(GL_TEXTURE0 + kCloudUnit);
    glBindTexture(GL_TEXTURE_2D, m_clouds);
    glActiveTexture(GL_TEXTURE0);
    // The sky lies at depth 1 and writes none. If depth testing is on, its function must accept
    // equality to pass over a buffer cleared to 1.
    glDepthMask(GL_FALSE);
    glBindVertexArray(m_emptyArray);
    // Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), which covers the whole screen
    // without a diagonal seam.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Depth writes are turned back on because later draws, and even glClear on the depth buffer,
    // obey this mask.
    glDepthMask(GL_TRUE);
}

} // namespace kerbside
