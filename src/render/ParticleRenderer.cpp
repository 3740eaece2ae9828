/*
 * Turns puffs and particles into quads on the CPU and draws them all in one blended, indexed call.
 * Init makes the program and buffers of a fixed size; then in each frame Prepare refills
 * m_vertices and Draw uploads and draws them. The order of the quads in m_vertices is the order
 * they are painted in, as no depth is written to sort them out later.
 */
#include "render/ParticleRenderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace kerbside {
namespace {

// Positions arrive in world space with the corners already spread by AddQuad, so only the
// view-projection is left to apply. The look is flat because it picks a branch in the fragment
// shader and must not be blended between corners.
const char* kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_look;
uniform mat4 u_viewProjection;
out vec2 v_corner;
out vec4 v_color;
flat out float v_look;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    v_look = a_look;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Colours leave premultiplied by their opacity, so one blend serves all: dust covers what is behind
// it, sparks (no opacity) only add light, coins are solid discs.
const char* kFragmentShader = R"(
in vec2 v_corner;
in vec4 v_color;
flat in float v_look;
out vec4 fragColor;
void main() {
    float r2 = dot(v_corner, v_corner);
    if (r2 > 1.0)
        discard;
    if (v_look < 0.5) {
        float a = v_color.a * (1.0 - r2) * (1.0 - r2);
        fragColor = vec4(v_color.rgb * a, a);
    } else if (v_look < 1.5) {
        float k = (1.0 - r2) * v_color.a;
        fragColor = vec4(v_color.rgb * k * 1.3 + vec3(0.25) * k * k * k, 0.0);
    } else {
        float rim = smoothstep(0.55, 0.8, r2);
        vec3 c = mix(v_color.rgb, v_color.rgb * 0.6, rim);
        c += vec3(0.45) * max(0.0, 1.0 - 3.0 * length(v_corner - vec2(-0.35, 0.35)));
        fragColor = vec4(c * v_color.a, v_color.a);
    }
}
)";

// A spark flying at 10 units a second leaves a trail of 0.5.
constexpr float kSparkStreakSeconds = 0.05f;

// The clamp stops colours brighter than 1 from wrapping round to dark ones; 0.5 becomes 128.
std::uint8_t Byte(float f) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f));
}

} // namespace

// A name of zero means Init never made that object. Otherwise the GL context must still be current
// here.
ParticleRenderer::~ParticleRenderer() {
    if (m_array)
        glDeleteVertexArrays(1, &m_array);
    if (m_vertexBuffer)
        glDeleteBuffers(1, &m_vertexBuffer);
    if (m_indexBuffer)
        glDeleteBuffers(1, &m_indexBuffer);
}

// When the shaders fail to build it returns before any buffer is made, so m_array stays zero and
// Draw does nothing.
bool ParticleRenderer::Init(bool openGlEs, std::string& error) {
    if (!m_program.Build(kVertexShader, kFragmentShader, openGlEs, error))
        return false;
    m_uViewProjection = m_program.Uniform("u_viewProjection");
    // 768 particles and 256 puffs make 1024 quads, so 4096 vertices and 6144 indices.
    const size_t quads = ParticleField::kCapacity + kPuffCapacity;
    m_vertices.reserve(quads * 4);
    m_order.reserve(ParticleField::kCapacity);
    m_distances.reserve(ParticleField::kCapacity);
    // Every puff is sorted before the surplus is dropped, so these lists can grow longer than the
    // number drawn.
    m_puffOrder.reserve(kPuffCapacity * 4);
    m_puffDistances.reserve(kPuffCapacity * 4);
    std::vector<std::uint32_t> indices;
    indices.reserve(quads * 6);
    // The indices never change, as each quad has the same pattern: quad 1 gets 4, 5, 6, 4, 6, 7.
    for (std::uint32_t q = 0; q < quads; ++q)
        for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u})
            indices.push_back(q * 4 + corner);
    glGenVertexArrays(1, &m_array);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    glBindVertexArray(m_array);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Only sets the storage aside. Draw's glBufferSubData cannot enlarge it, so Prepare must never
    // leave more quads than this; the field's capacity and the skipping in AddPuffs see to that.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    // Bound while the vertex array is bound, which records it, so Draw need not bind the indices
    // again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, corner)));
    glEnableVertexAttribArray(2);
    // Normalized, so the bytes 0..255 reach the shader as 0..1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, look)));
    glBindVertexArray(0);
    return true;
}

void ParticleRenderer::AddPuffs(const std::vector<Puff>& puffs, const ViewPose& view) {
    m_puffDistances.resize(puffs.size());
    m_puffOrder.resize(puffs.size());
    // Squared distances sort the same way as true ones and spare the roots.
    for (size_t i = 0; i < puffs.size(); ++i)
        m_puffDistances[i] = (puffs[i].centre - view.position).sqrMagnitude();
    std::iota(m_puffOrder.begin(), m_puffOrder.end(), 0u);
    std::sort(m_puffOrder.begin(), m_puffOrder.end(),
              [this](std::uint32_t a, std::uint32_t b) { return m_puffDistances[a] > m_puffDistances[b]; });
    // The farthest come first after the sort, so skipping at the front keeps the nearest: of 300
    // puffs the first 44 are left out.
    const size_t skipped = puffs.size() > kPuffCapacity ? puffs.size() - kPuffCapacity : 0;
    const Vector3 right = view.rotation * Vector3::right();
    const Vector3 up = view.rotation * Vector3::up();
    for (size_t k = skipped; k < m_puffOrder.size(); ++k) {
        const Puff& puff = puffs[m_puffOrder[k]];
        // A little wider than the ball it stands for: its soft rim is nearly clear.
        const float half = puff.size * 0.6f;
        AddQuad(puff.centre, right * half, up * half, puff.color, 0);
    }
}

// Puffs and particles are sorted separately, so a particle is painted after all puffs, even one
// that lies nearer. Without a field the quads of the puffs still stand.
void ParticleRenderer::Prepare(const ParticleField* field, const std::vector<Puff>& puffs,
                               const ViewPose& view) {
    m_vertices.clear();
    // The puffs hang about the car; the field's flying bits go over them.
    AddPuffs(puffs, view);
    if (!field || field->live().empty())
        return;
    const auto& live = field->live();
    // Farthest first, so the nearer dust covers the farther.
    m_distances.resize(live.size());
    m_order.resize(live.size());
    for (size_t i = 0; i < live.size(); ++i)
        m_distances[i] = (live[i].position - view.position).sqrMagnitude();
    std::iota(m_order.begin(), m_order.end(), 0u);
    // Sorts indices, since the field's own list is read-only here.
    std::sort(m_order.begin(), m_order.end(),
              [this](std::uint32_t a, std::uint32_t b) { return m_distances[a] > m_distances[b]; });

    // The camera's own axes, shared by all the billboards, keep them flat to the picture.
    const Vector3 right = view.rotation * Vector3::right();
    const Vector3 up = view.rotation * Vector3::up();
    for (std::uint32_t i : m_order) {
        const ParticleField::Particle& p = live[i];
        float half = ParticleField::SizeOf(p) * 0.5f;
        Color color = p.color;
        // OpacityOf already contains the colour's own alpha, so it replaces it and is not
        // multiplied in.
        color.a = ParticleField::OpacityOf(p);
        switch (p.kind) {
        case ParticleField::Kind::Dust:
            AddQuad(p.position, right * half, up * half, color, 0);
            break;
        case ParticleField::Kind::Spark: {
            // A streak along its flight, as long as the way it goes in a blink.
            Vector3 trail = p.velocity * kSparkStreakSeconds;
            Vector3 toEye = view.position - p.position;
            Vector3 side = Vector3::Cross(trail, toEye);
            // A spark that hardly moves, or flies straight along the line of sight, gives no
            // usable sideways direction to normalize; it is drawn as a round glow, as is one whose
            // trail is shorter than its radius.
            if (side.sqrMagnitude() < 1e-8f || trail.sqrMagnitude() < half * half) {
                AddQuad(p.position, right * half, up * half, color, 1);
                break;
            }
            // The centre lies half a trail back, so the streak follows the spark. With a trail of
            // 0.5 and a half width of 0.05 it reaches from 0.55 behind the position to 0.05 ahead.
            AddQuad(p.position - trail * 0.5f, side.normalized() * half,
                    trail * 0.5f + trail.normalized() * half, color, 1);
            break;
        }
        case ParticleField::Kind::Coin: {
            // Turning about its upright axis it shows its face, then its edge; the face darkens as
            // it turns away.
            float face = std::cos(p.spin);
            // The floor keeps a coin seen edge-on from vanishing: face-on it has width 1 and shade
            // 1, edge-on 0.15 and 0.7.
            float width = std::max(std::fabs(face), 0.15f);
            float shade = 0.7f + 0.3f * std::fabs(face);
            Color c{color.r * shade, color.g * shade, color.b * shade, color.a};
            AddQuad(p.position, right * (half * width), up * half, c, 2);
            break;
        }
        }
    }
}

// Across and along are half extents from the centre. The corners run round the quad, as the index
// pattern in Init expects, and their −1..1 values let the fragment shader cut out the disc.
void ParticleRenderer::AddQuad(Vector3 centre, Vector3 across, Vector3 along, Color color, float look) {
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
        Vector3 at = centre + across * c[0] + along * c[1];
        Vertex v{};
        v.position[0] = at.x, v.position[1] = at.y, v.position[2] = at.z;
        v.corner[0] = c[0], v.corner[1] = c[1];
        v.color[0] = Byte(color.r), v.color[1] = Byte(color.g), v.color[2] = Byte(color.b),
        v.color[3] = Byte(color.a);
        v.look = look;
        m_vertices.push_back(v);
    }
}

int ParticleRenderer::Draw(const Matrix4& viewProjection) {
    if (m_vertices.empty() || !m_array)
        return 0;
    m_program.Use();
    glUniformMatrix4fv(m_uViewProjection, 1, GL_FALSE, viewProjection.m);
    glBindVertexArray(m_array);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)),
                    m_vertices.data());
    glEnable(GL_BLEND);
    // The shader has already multiplied the colours by opacity, so the source factor is one. A
    // spark's alpha of zero leaves the background whole and only adds to it.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Soft quads that wrote depth would cut holes in the ones drawn behind or through them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Four vertices stand for six indices: 10 quads are 40 vertices and 60 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_vertices.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
    // Depth writing is put back on and blending off for whatever draws next; face culling stays
    // off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return 1;
}

} // namespace kerbside
