/*
 * Draws the world with OpenGL in two stages. Prepare reads the scene into lists of draws, rebuilds
 * the static batch if its signature changed, culls, sorts, and decides whether the shadow map is
 * due. Submit uploads what is pending, then draws the shadow map, moving objects, static tiles,
 * props, sky, transparent objects and particles, and last smooths the edges if asked. The lists
 * hold pointers to renderers, mesh entries, draws and tiles, so none of these may move or go away
 * between the two stages.
 */
#include "render/WorldRenderer.hpp"

#include "car/PuffEmitter.hpp"
#include "core/Engine.hpp"
#include "core/Mathf.hpp"
#include "core/MeshRenderer.hpp"
#include "render/FacadeAtlas.hpp"
#include "render/LightShading.hpp"
#include "render/RenderVertexLayout.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace kerbside {
namespace {

// Faces are flat (every vertex of a face carries its normal), so the light is worked out per vertex
// at no loss: what the sky and bounce light give (v_ambient) and what the sun adds where it is not
// shadowed (v_sunlit). The shadow lookup, the facades and the haze, which change across big faces,
// are left per pixel.
const std::string kVertexShader = std::string(R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_unlit;
layout(location = 4) in vec3 a_facade;
uniform mat4 u_viewProjection;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform vec4 u_tint;
uniform float u_unlit;
uniform vec3 u_lightDirection;
uniform mat4 u_shadowMatrix;
uniform vec3 u_skyAmbient;
uniform vec3 u_eye;
out vec3 v_world;
out vec4 v_albedo;
out vec3 v_ambient;
out vec3 v_sunlit;
out vec4 v_shadow;
flat out float v_look;
out vec2 v_facade;
out float v_fresnel;
)") + LightShading::kVertex + R"(
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec3 normal = u_normalMatrix * a_normal;
    float len = length(normal);
    vec3 n = len > 1e-5 ? normal / len : vec3(0.0, 1.0, 0.0);
    float sun = max(dot(n, u_lightDirection), 0.0);
    vec3 ambient = SkyAndBounce(n, u_skyAmbient);
    float glow = max(a_unlit, u_unlit);
    v_albedo = a_color * u_tint;
    v_ambient = mix(ambient, vec3(1.0), glow);
    v_sunlit = Sunlight(sun, 1.0 - glow);
    // Only walls carry a facade; roofs keep their plain colour.
    v_look = abs(n.y) < 0.5 ? a_facade.x : 0.0;
    v_facade = a_facade.yz;
    vec3 toEye = normalize(u_eye - world.xyz);
    v_fresnel = pow(1.0 - abs(dot(toEye, n)), 2.0);
    v_shadow = ShadowLookup(u_shadowMatrix, world.xyz, n, u_lightDirection);
    v_world = world.xyz;
    gl_Position = u_viewProjection * world;
}
)";

// A look of 0 means a plain surface, and style 1 is the atlas's row 0, hence the subtraction. The
// texture's alpha sorts texels: below 0.25 they tint the wall, up to 0.75 they are paint with a
// colour of its own, above that glass. At street level, row 0 puts doors in bays 0, 4, 8 and so
// on. The gradients come from the coordinates before fract, whose jump at each bay's edge would
// otherwise pick a far too coarse mip level there.
const std::string kFragmentShader = std::string(R"(
in vec3 v_world;
in vec4 v_albedo;
in vec3 v_ambient;
in vec3 v_sunlit;
in vec4 v_shadow;
flat in float v_look;
in vec2 v_facade;
in float v_fresnel;
uniform vec3 u_eye;
uniform vec3 u_sky;
uniform vec2 u_fog;
uniform highp sampler2DShadow u_shadowMap;
uniform mediump sampler2D u_facades;
out vec4 fragColor;
)") + LightShading::kFragment + R"(
// One bay by one floor of the facade atlas: the upper floors, and at street level shop fronts
// with a door every few bays.
vec3 Facade(vec3 wall, vec3 light) {
    vec2 f = v_facade;
    float look = v_look - 1.0;
    float bay = floor(f.x), storey = floor(f.y);
    float street = 1.0 - step(0.5, storey);
    float door = street * (1.0 - step(0.5, mod(bay + look, 4.0)));
    vec2 cell = vec2(1.0 / 3.0, 1.0 / 8.0);
    vec2 inCell = clamp(fract(f), vec2(0.008), vec2(0.992));
    vec4 t = textureGrad(u_facades, (vec2(street + door, look) + inCell) * cell, dFdx(f) * cell, dFdy(f) * cell);
    float glass = step(0.75, t.a);
    float paint = step(0.25, t.a) * (1.0 - glass);
    vec3 surface = mix(wall * t.rgb, t.rgb, paint) * light;
    // Panes differ a little from window to window (curtains, lamps, the sky caught at an angle).
    float pane = fract(sin(dot(vec2(bay, storey), vec2(12.9898, 78.233)) + look * 3.7) * 43758.5453);
    vec3 glassColor = t.rgb * (0.7 + 0.6 * pane) * (0.45 + 0.4 * light) + u_sky * (0.12 + 0.45 * v_fresnel);
    return mix(surface, glassColor, glass);
}

void main() {
    vec3 light = v_ambient + v_sunlit * SunReaches(u_shadowMap, v_shadow);
    vec3 color = v_look > 0.5 ? Facade(v_albedo.rgb, light) : v_albedo.rgb * light;
    fragColor = vec4(Hazed(color, v_world, u_eye, u_sky, u_fog), v_albedo.a);
}
)";

// The sun's view only needs depth.
const char* kShadowVertexShader = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_viewProjection;
uniform mat4 u_model;
void main() {
    gl_Position = u_viewProjection * (u_model * vec4(a_position, 1.0));
}
)";

const char* kShadowFragmentShader = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// Towards the sun: from the back left of a view along +z and high enough that streets are not
// all shade, low enough that buildings throw shadows across the road.
const Vector3 kTowardsSun = Vector3{-0.45f, 0.78f, -0.5f}.normalized();
// Haze starts at this share of the far distance: with a far plane at 1000 m it sets in at 300 m.
constexpr float kFogStartFraction = 0.3f;
constexpr int kForgetEveryFrames = 300;
// Init writes these unit numbers into the samplers once, so Submit has to bind the textures to the
// same units.
constexpr int kShadowUnit = 1;
constexpr int kFacadeUnit = 2;
// What moves the sun's map out of date: a caster or the view moved by more than this (metres, and
// the share of a turn in a rotation's terms), for a caster at least this big (metres of radius).
constexpr float kSignatureMetres = 0.005f;
constexpr float kSignatureTurn = 0.0005f;
// Smaller casters are still drawn into the map whenever it is redrawn; their movement alone is
// just kept out of the signature.
constexpr float kSmallestSignedCaster = 0.6f;
// Below this shadow map (the low preset) the street furniture casts no shadow.
constexpr int kPropShadowMapSize = 1024;

const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Stays in the mesh's own space and leaves out tint and glow, which DrawDynamic passes as
// uniforms, so that renderers sharing a mesh can share one upload.
void ToVertex(const Mesh& mesh, size_t i, RenderVertex& v) {
    Vector3 p = mesh.vertices[i];
    Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
    Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
    v = RenderVertex{};
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    auto byte = [](float f) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f));
    };
    v.color[0] = byte(c.r), v.color[1] = byte(c.g), v.color[2] = byte(c.b), v.color[3] = byte(c.a);
    if (i < mesh.surfaces.size()) {
        const Mesh::SurfaceMark& mark = mesh.surfaces[i];
        v.facade[0] = mark.style, v.facade[1] = mark.across, v.facade[2] = mark.up;
    }
}

// The columns' lengths are the scales along the mesh's axes. Taking the largest keeps a scaled
// bounding sphere big enough: a radius of 3 scaled by (1, 2, 0.5) becomes 6.
float MaxScale(const Matrix4& m) {
    float sx = Vector3{m.at(0, 0), m.at(1, 0), m.at(2, 0)}.magnitude();
    float sy = Vector3{m.at(0, 1), m.at(1, 1), m.at(2, 1)}.magnitude();
    float sz = Vector3{m.at(0, 2), m.at(1, 2), m.at(2, 2)}.magnitude();
    return std::max({sx, sy, sz});
}

} // namespace

// Needs the GL context that made the handles to be current. Handles that are zero are skipped.
WorldRenderer::~WorldRenderer() {
    if (m_facades)
        glDeleteTextures(1, &m_facades);
    for (auto& [key, gpu] : m_meshes)
        Release(gpu);
    if (m_staticArray)
        glDeleteVertexArrays(1, &m_staticArray);
    if (m_staticVertices)
        glDeleteBuffers(1, &m_staticVertices);
    if (m_staticIndices)
        glDeleteBuffers(1, &m_staticIndices);
}

// Needs a current GL context. Stops at the first part that fails, with the reason in error; what
// was made up to then is left to the destructor.
bool WorldRenderer::Init(bool openGlEs, std::string& error) {
    if (!m_program.Build(kVertexShader.c_str(), kFragmentShader.c_str(), openGlEs, error))
        return false;
    m_uViewProjection = m_program.Uniform("u_viewProjection");
    m_uModel = m_program.Uniform("u_model");
    m_uNormalMatrix = m_program.Uniform("u_normalMatrix");
    m_uTint = m_program.Uniform("u_tint");
    m_uUnlit = m_program.Uniform("u_unlit");
    m_uLightDirection = m_program.Uniform("u_lightDirection");
    m_uEye = m_program.Uniform("u_eye");
    m_uSky = m_program.Uniform("u_sky");
    m_uFog = m_program.Uniform("u_fog");
    m_uShadowMatrix = m_program.Uniform("u_shadowMatrix");
    m_uSkyAmbient = m_program.Uniform("u_skyAmbient");
    // glUniform writes to the program in use, so it has to be bound before the samplers get their
    // units. The values stay with the program and need no setting per frame.
    m_program.Use();
    glUniform1i(m_program.Uniform("u_shadowMap"), kShadowUnit);
    glUniform1i(m_program.Uniform("u_facades"), kFacadeUnit);
    UploadFacades();
    glUseProgram(0);
    if (!m_shadowProgram.Build(kShadowVertexShader, kShadowFragmentShader, openGlEs, error))
        return false;
    m_uShadowViewProjection = m_shadowProgram.Uniform("u_viewProjection");
    m_uShadowModel = m_shadowProgram.Uniform("u_model");
    if (!m_sky.Init(openGlEs, error) || !m_edges.Init(openGlEs, error))
        return false;
    if (!m_props.Init(openGlEs, error) || !m_particles.Init(openGlEs, error))
        return false;
    // Where the map cannot be made (or shadows are off) the world is drawn as if all in sunlight.
    m_shadowMap.Resize(m_quality.shadowMapSize);
    // Only the names are made here; UploadStatic fills them once Prepare has built a batch.
    glGenVertexArrays(1, &m_staticArray);
    glGenBuffers(1, &m_staticVertices);
    glGenBuffers(1, &m_staticIndices);
    m_opaque.reserve(1024);
    m_transparent.reserve(256);
    m_puffs.reserve(ParticleRenderer::kPuffCapacity);
    return true;
}

// A 60 degree view in a window half as wide as it is high gets tan(30) / 0.5 = 1.155, about 98
// degrees from top to bottom, and so keeps its 60 degrees across. Sizes below 1 count as 1 to
// avoid dividing by zero.
Matrix4 WorldRenderer::ViewProjection(const ViewPose& view, int width, int height) {
    float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    // The camera's field of view spans the short side: an upright phone sees as much of the street
    // across as a landscape window sees from top to bottom, instead of the car filling the screen.
    float verticalFov = view.fieldOfView;
    if (aspect < 1)
        verticalFov =
            2 * std::atan(std::tan(view.fieldOfView * 0.5f * Mathf::Deg2Rad) / aspect) * Mathf::Rad2Deg;
    return Matrix4::Perspective(verticalFov, aspect, view.nearClipPlane, view.farClipPlane) *
           Matrix4::View(view.position, view.rotation);
}

void WorldRenderer::UploadFacades() {
    std::vector<std::uint8_t> pixels = FacadeAtlas::Pixels();
    glGenTextures(1, &m_facades);
    glActiveTexture(GL_TEXTURE0 + kFacadeUnit);
    glBindTexture(GL_TEXTURE_2D, m_facades);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, FacadeAtlas::kWidth, FacadeAtlas::kHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    // Few levels: below 8 texels a cell would blur into its neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 3);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // No wrapping is needed, since the fragment shader repeats bays itself within one cell of the
    // atlas.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Has to follow the upload of level 0, from which the smaller levels are made.
    glGenerateMipmap(GL_TEXTURE_2D);
    // Back to unit 0, so that a later bind that does not choose a unit leaves the atlas in place.
    glActiveTexture(GL_TEXTURE0);
}

Vector3 WorldRenderer::TowardsSun() {
    return kTowardsSun;
}

// The overview's sphere is half the diagonal of the static bounds. They come from the batch last
// built, so a change in the scene shows here only after the next Prepare.
ViewPose WorldRenderer::ChooseView(const Engine& engine) const {
    Vector3 min = m_static.boundsMin(), max = m_static.boundsMax();
    Vector3 centre = (min + max) * 0.5f;
    float radius = (max - min).magnitude() * 0.5f;
    return ViewPoint::Choose(engine, centre, radius);
}

// Sends each visible renderer down one of three ways: puffs to the particles, static opaque ones
// into the signature alone, the rest into the lists of single draws. The objects are walked in the
// same order as in StaticGeometry::Build, without which the signatures would differ each frame and
// force a rebuild.
void WorldRenderer::CollectRenderers(const Engine& engine, std::uint64_t& staticSignature) {
    m_opaque.clear();
    m_transparent.clear();
    m_puffs.clear();
    staticSignature = StaticGeometry::kEmptySignature;
    for (const auto& object : engine.objects()) {
        if (object->isDestroyPending())
            continue;
        for (const auto& component : object->components()) {
            auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
            if (!renderer || !StaticGeometry::IsVisible(*renderer))
                continue;
            if (object->name == PuffEmitter::kPuffName) {
                AddPuff(*renderer);
                continue;
            }
            if (StaticGeometry::IsBatched(*renderer)) {
                staticSignature = StaticGeometry::Mix(staticSignature, *renderer);
                continue;
            }
            // The draw keeps this pointer until the end of Submit, so m_meshes must not move its
            // entries when others are added.
            const GpuMesh* mesh = MeshFor(*renderer);
            if (!mesh)
                continue;
            // The distance is a placeholder until SortNearestFirst fills it in.
            DynamicDraw draw{renderer, mesh, Matrix4::World(renderer->transform()), 0};
            (renderer->tint.a < 1 ? m_transparent : m_opaque).push_back(draw);
        }
    }
}

void WorldRenderer::AddPuff(const MeshRenderer& renderer) {
    const Transform& at = renderer.transform();
    // A puff is passed on with one size, so the largest axis stands for all three.
    Vector3 scale = at.lossyScale();
    m_puffs.push_back({at.position(), std::max({scale.x, scale.y, scale.z}), renderer.tint});
}

// Entries are keyed by address, which a new mesh can inherit from a freed one; the expired source
// tells the two apart. While the source lives the entry is returned as it is, so later edits to
// the same Mesh object do not trigger an upload.
const WorldRenderer::GpuMesh* WorldRenderer::MeshFor(const MeshRenderer& renderer) {
    const Mesh* key = renderer.mesh.get();
    auto it = m_meshes.find(key);
    if (it != m_meshes.end() && !it->second.source.expired())
        return &it->second;
    if (it == m_meshes.end())
        it = m_meshes.emplace(key, GpuMesh{}).first;
    // A new mesh, or a new one that happens to sit where a freed one was: its buffers are (re)made
    // when the frame is submitted.
    GpuMesh& gpu = it->second;
    gpu.source = renderer.mesh;
    // Makes no GL call here. Handles of a freed mesh stay in the entry until UploadPendingMeshes
    // releases them just before the new upload.
    gpu.uploadPending = true;
    Vector3 min, max;
    renderer.mesh->Bounds(min, max);
    gpu.centre = (min + max) * 0.5f;
    // Half the box's diagonal, which encloses all its corners: a 4 by 4 by 2 box gives a radius of
    // 3.
    gpu.radius = (max - min).magnitude() * 0.5f;
    return &gpu;
}

// Goes through the full lists rather than the culled ones, because the shadow map also draws
// objects out of view. Draws sharing a mesh upload it once, as the first clears the flag.
void WorldRenderer::UploadPendingMeshes() {
    auto upload = [this](const std::vector<DynamicDraw>& draws) {
        for (const DynamicDraw& d : draws) {
            auto& gpu = const_cast<GpuMesh&>(*d.mesh);
            if (!gpu.uploadPending)
                continue;
            Release(gpu);
            // If the mesh is gone by now, the released entry keeps an index count of 0 and draws
            // nothing.
            if (auto mesh = gpu.source.lock())
                Upload(gpu, *mesh);
            gpu.uploadPending = false;
            ++m_stats.uploadedMeshes;
        }
    };
    upload(m_opaque);
    upload(m_transparent);
}

void WorldRenderer::Upload(GpuMesh& gpu, const Mesh& mesh) {
    m_uploadScratch.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        ToVertex(mesh, i, m_uploadScratch[i]);
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uploadScratch.size() * sizeof(RenderVertex)),
                 m_uploadScratch.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while the array is bound;
    // DrawDynamic then needs to bind the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    // Attribute pointers refer to the buffer bound to GL_ARRAY_BUFFER at this moment, so the
    // vertex buffer has to be bound before this.
    RenderVertexLayout::EnableAll();
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.indices.size());
}

void WorldRenderer::Release(GpuMesh& gpu) {
    if (gpu.vertexArray)
        glDeleteVertexArrays(1, &gpu.vertexArray);
    if (gpu.vertexBuffer)
        glDeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer)
        glDeleteBuffers(1, &gpu.indexBuffer);
    // Zeroed handles keep a second release from deleting names that GL may have handed out again.
    gpu.vertexArray = gpu.vertexBuffer = gpu.indexBuffer = 0;
    gpu.indexCount = 0;
}

// Frees GL objects, so it is run from Submit rather than when a mesh dies.
void WorldRenderer::ForgetExpiredMeshes() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Replaces the contents of the same two buffers in full, whatever the change; tiles have no
// uploads of their own.
void WorldRenderer::UploadStatic() {
    glBindVertexArray(m_staticArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_staticVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_static.vertices().size() * sizeof(RenderVertex)),
                 m_static.vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_staticIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m_static.indices().size() * sizeof(std::uint32_t)),
                 m_static.indices().data(), GL_STATIC_DRAW);
    RenderVertexLayout::EnableAll();
    glBindVertexArray(0);
}

// Writes to the program in use, so m_program must be bound, and DrawShadowMap must have run, since
// it settles m_shadowDrawn.
void WorldRenderer::SetFrameUniforms(const ViewPose& view, const Matrix4& viewProjection) {
    glUniformMatrix4fv(m_uViewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform3f(m_uLightDirection, kTowardsSun.x, kTowardsSun.y, kTowardsSun.z);
    glUniform3f(m_uEye, view.position.x, view.position.y, view.position.z);
    Color haze = SkyPainter::HorizonOf(view.backgroundColor);
    glUniform3f(m_uSky, haze.r, haze.g, haze.b);
    const Color& sky = view.backgroundColor;
    // Even a black sky leaves 0.45 of ambient light; a channel of 0.9 gives 0.72. PropLight
    // repeats the formula, and the two must change together or props will stand out from the walls
    // beside them.
    glUniform3f(m_uSkyAmbient, 0.45f + 0.3f * sky.r, 0.45f + 0.3f * sky.g, 0.45f + 0.3f * sky.b);
    glUniform2f(m_uFog, view.farClipPlane * kFogStartFraction, view.farClipPlane);
    // Without a map every point counts as outside it, that is in sunlight.
    Matrix4 outside = Matrix4::Scale({0, 0, 0});
    // Element 12 is the x translation in GL's column order: with the scale at zero, each point
    // lands at x = -1, outside a texture's 0 to 1.
    outside.m[12] = -1;
    glUniformMatrix4fv(m_uShadowMatrix, 1, GL_FALSE,
                       m_shadowDrawn ? m_shadowFrame.textureMatrix().m : outside.m);
}

// Without a player the map is centred ahead of the eye, 60 m for a shadow radius of 100, so that
// more of it covers what is in view.
Vector3 WorldRenderer::ShadowFocus(const Engine& engine, const ViewPose& view) const {
    if (SceneObject* player = engine.FindWithTag("Player"))
        return player->transform().position();
    return view.position + view.rotation * Vector3::forward() * (m_quality.shadowRadius * 0.6f);
}

void WorldRenderer::PrepareShadow(const Engine& engine, const ViewPose& view) {
    m_shadowCasterTiles.clear();
    m_shadowCasters.clear();
    m_shadowWanted = m_quality.shadowMapSize > 0;
    m_shadowRedraw = false;
    if (!m_shadowWanted)
        return;
    m_shadowFocus = ShadowFocus(engine, view);
    ShadowFrame wanted =
        ShadowFrame::Fit(kTowardsSun, m_shadowFocus, m_quality.shadowRadius, m_quality.shadowMapSize);
    Frustum sunView = Frustum::FromViewProjection(wanted.viewProjection());
    // Tests all opaque draws against the sun's own frustum, not the camera's, since an object out
    // of view can still throw its shadow into it. Glowing objects cast none.
    for (const DynamicDraw& d : m_opaque) {
        Vector3 centre = d.world.MultiplyPoint(d.mesh->centre);
        if (!d.renderer->unlit && sunView.IntersectsSphere(centre, d.mesh->radius * MaxScale(d.world)))
            m_shadowCasters.push_back(&d);
    }
    m_shadowRedraw =
        m_shadowSchedule.Due(wanted, m_quality.shadowMapSize, CastersSignature(m_shadowCasters, view),
                             std::max(m_quality.shadowEvery, 1));
    if (!m_shadowRedraw) {
        // Last frame's map still serves, with the frame it was drawn in.
        m_shadowCasters.clear();
        // The lookup matrix has to belong to the map's contents. Using the newly fitted frame with
        // the old map would shift the shadows away from their casters.
        m_shadowFrame = m_shadowSchedule.drawn();
        return;
    }
    // From here on the map will be redrawn, and only then are the static tiles in the sun's view
    // worth collecting.
    m_shadowFrame = wanted;
    for (const StaticGeometry::Tile& tile : m_static.tiles())
        if (sunView.Intersects(tile.min, tile.max))
            m_shadowCasterTiles.push_back(&tile);
}

std::uint64_t WorldRenderer::CastersSignature(const std::vector<const DynamicDraw*>& casters,
                                              const ViewPose& view) {
    // FNV-1a over where the casters and the view (the furniture that casts is the furniture in view)
    // stand, to a few millimetres: a settled car rocking in the last bits of its springs, or a small
    // spinning thing (a nitro can), does not make the map out of date.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float value, float step) {
        // Rounds to whole steps: at 0.005 m, 1.234 and 1.236 both become 247 and hash alike, while
        // 1.238 becomes 248. Negative steps wrap when cast to unsigned, which is well defined.
        h ^= static_cast<std::uint64_t>(std::llround(value / step));
        h *= 1099511628211ull;
    };
    for (float f : {view.position.x, view.position.y, view.position.z})
        mix(f, kSignatureMetres);
    for (float f : {view.rotation.x, view.rotation.y, view.rotation.z, view.rotation.w})
        mix(f, kSignatureTurn);
    for (const DynamicDraw* d : casters) {
        // Measured in world size, so a small mesh scaled up does count.
        if (d->mesh->radius * MaxScale(d->world) < kSmallestSignedCaster)
            continue;
        // The three axis columns carry rotation and scale and use the finer step; the position
        // below is rounded in metres.
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                mix(d->world.at(row, column), kSignatureTurn);
        for (int row = 0; row < 3; ++row)
            mix(d->world.at(row, 3), kSignatureMetres);
    }
    return h;
}

// Settles m_shadowDrawn, which the frame's uniforms and PropLight read to choose between the map
// and full sunlight. It stays false until there is a usable map, drawn now or kept from an earlier
// frame.
void WorldRenderer::DrawShadowMap() {
    m_shadowDrawn = false;
    if (!m_shadowWanted || !m_shadowMap.Resize(m_quality.shadowMapSize)) {
        // What the schedule remembers no longer matches any map, so the next frame that wants
        // shadows has to draw one.
        m_shadowSchedule.Forget();
        return;
    }
    if (!m_shadowRedraw && m_shadowSchedule.valid()) {
        m_shadowDrawn = true;
        return;
    }
    m_shadowMap.BeginDrawing();
    // Only faces turned away from the sun go into the map (its eye space is not mirrored): surfaces
    // lit by the sun then never compare against themselves.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_FRONT);
    m_shadowProgram.Use();
    glUniformMatrix4fv(m_uShadowViewProjection, 1, GL_FALSE, m_shadowFrame.viewProjection().m);
    glUniformMatrix4fv(m_uShadowModel, 1, GL_FALSE, Matrix4::Identity().m);
    glBindVertexArray(m_staticArray);
    for (const StaticGeometry::Tile* tile : m_shadowCasterTiles) {
        const std::uint32_t count = StaticGeometry::ShadowIndexCount(*tile, m_shadowFocus);
        // With an index buffer bound, the last argument is an offset in bytes: first index 300
        // starts at byte 1200.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(tile->firstIndex) * sizeof(std::uint32_t)));
        ++m_stats.drawCalls;
        m_stats.triangles += static_cast<int>(count / 3);
    }
    for (const DynamicDraw* d : m_shadowCasters) {
        // Replaces the identity used for the tiles, whose vertices are already in world space;
        // this is why the tiles are drawn first.
        glUniformMatrix4fv(m_uShadowModel, 1, GL_FALSE, d->world.m);
        glBindVertexArray(d->mesh->vertexArray);
        glDrawElements(GL_TRIANGLES, d->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++m_stats.drawCalls;
        m_stats.triangles += d->mesh->indexCount / 3;
    }
    if (m_quality.shadowMapSize >= kPropShadowMapSize)
        m_props.DrawShadow(m_shadowFrame.viewProjection());
    // Undoes the front culling used for the map, which would otherwise hide the near sides of
    // whatever is drawn next.
    glCullFace(GL_BACK);
    m_shadowDrawn = true;
    ++m_stats.shadowMapsDrawn;
    // Signed with the same casters and view that PrepareShadow used, so an unchanged scene gives
    // the same signature next frame.
    m_shadowSchedule.Drawn(m_shadowFrame, m_quality.shadowMapSize, CastersSignature(m_shadowCasters, m_view));
}

// Keeps pointers into the tiles of m_static, so it must run after a rebuild. The distance goes to
// the nearest point of the box and is 0 with the eye inside, so a large tile underfoot keeps its
// detail.
void WorldRenderer::PrepareStatic(const Frustum& frustum, Vector3 eye) {
    m_visibleTiles.clear();
    for (const StaticGeometry::Tile& tile : m_static.tiles()) {
        if (!frustum.Intersects(tile.min, tile.max))
            continue;
        Vector3 nearest{std::clamp(eye.x, tile.min.x, tile.max.x), std::clamp(eye.y, tile.min.y, tile.max.y),
                        std::clamp(eye.z, tile.min.z, tile.max.z)};
        m_visibleTiles.push_back({(nearest - eye).sqrMagnitude(), &tile});
    }
    // Nearest first: the depth test then spares the shading of whatever the near streets hide.
    std::sort(m_visibleTiles.begin(), m_visibleTiles.end(), [](const VisibleTile& a, const VisibleTile& b) {
        return a.distanceSquared < b.distanceSquared;
    });
}

void WorldRenderer::DrawStatic() {
    if (m_visibleTiles.empty())
        return;
    // The batch has its position, normals, tint and glow baked in, so the per-object uniforms are
    // set to values that change nothing.
    glUniformMatrix4fv(m_uModel, 1, GL_FALSE, Matrix4::Identity().m);
    glUniformMatrix3fv(m_uNormalMatrix, 1, GL_FALSE, kIdentity3);
    glUniform4f(m_uTint, 1, 1, 1, 1);
    glUniform1f(m_uUnlit, 0);
    glBindVertexArray(m_staticArray);
    // Tiles that follow each other in the index buffer as well as in distance go in one call.
    std::uint32_t runStart = 0, runCount = 0;
    auto flush = [&] {
        if (runCount == 0)
            return;
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(runCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(runStart) * sizeof(std::uint32_t)));
        ++m_stats.drawCalls;
        m_stats.triangles += static_cast<int>(runCount / 3);
        runCount = 0;
    };
    // Tiles far off are drawn without their detail, which follows the broad faces in a tile's indices.
    const float detailSquared = StaticGeometry::kDetailDistance * StaticGeometry::kDetailDistance;
    // Example: a tile of 300 indices at 0 and one of 150 at 300 make a single call of 450; a next
    // tile starting at 900 flushes that run and opens its own. Beyond 80 m, compared as 6400
    // squared, only the coarse prefix is drawn, and the gap it leaves in the buffer is why such a
    // tile closes the run.
    for (const VisibleTile& visible : m_visibleTiles) {
        const std::uint32_t count = visible.distanceSquared > detailSquared ? visible.tile->coarseIndexCount
                                                                            : visible.tile->indexCount;
        if (runCount > 0 && visible.tile->firstIndex != runStart + runCount)
            flush();
        if (runCount == 0)
            runStart = visible.tile->firstIndex;
        runCount += count;
        // A tile drawn in part ends its run.
        if (count != visible.tile->indexCount)
            flush();
    }
    flush();
}

// Distances are worked out once per draw before sorting, not in each comparison. They go to the
// centre of the bounding sphere, which is enough since the order only saves shading and the depth
// test decides what shows.
void WorldRenderer::SortNearestFirst(std::vector<DynamicDraw>& draws, Vector3 eye) {
    for (DynamicDraw& d : draws)
        d.distanceSquared = (d.world.MultiplyPoint(d.mesh->centre) - eye).sqrMagnitude();
    std::sort(draws.begin(), draws.end(), [](const DynamicDraw& a, const DynamicDraw& b) {
        return a.distanceSquared < b.distanceSquared;
    });
}

// Expects m_program in use with the frame's uniforms set. The model matrix may scale, so normals
// go through a matrix of their own and the vertex shader brings them back to length 1.
void WorldRenderer::DrawDynamic(const DynamicDraw& draw) {
    const MeshRenderer& r = *draw.renderer;
    float normalMatrix[9];
    draw.world.NormalMatrix(normalMatrix);
    glUniformMatrix4fv(m_uModel, 1, GL_FALSE, draw.world.m);
    glUniformMatrix3fv(m_uNormalMatrix, 1, GL_FALSE, normalMatrix);
    glUniform4f(m_uTint, r.tint.r, r.tint.g, r.tint.b, r.tint.a);
    glUniform1f(m_uUnlit, r.unlit ? 1.f : 0.f);
    glBindVertexArray(draw.mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, draw.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++m_stats.drawCalls;
    m_stats.triangles += draw.mesh->indexCount / 3;
}

void WorldRenderer::Prepare(const Engine& engine, const ViewPose& view, int width, int height) {
    // Only these three counters start afresh each frame; those for uploads, rebuilds and shadow
    // maps run on.
    m_stats.drawCalls = 0;
    m_stats.triangles = 0;
    m_stats.culledObjects = 0;
    m_view = view;
    // The quality setting can only shorten the view: a camera's 1500 m with a draw distance of 400
    // gives 400. The far plane still stays 1 m beyond the near one.
    m_view.farClipPlane =
        std::max(view.nearClipPlane + 1, std::min(view.farClipPlane, m_quality.drawDistance));
    m_width = width;
    m_height = height;

    std::uint64_t staticSignature = 0;
    CollectRenderers(engine, staticSignature);
    // The flag forces the first build, even when the scene holds nothing static.
    if (!m_staticBuilt || staticSignature != m_static.signature()) {
        m_static.Build(engine);
        m_visibleTiles.reserve(m_static.tiles().size());
        m_shadowCasterTiles.reserve(m_static.tiles().size());
        m_staticUploadPending = true;
        m_staticBuilt = true;
        // The map may hold shadows of walls that are no longer there, so it cannot be kept. The
        // upload is left to Submit, where GL calls belong.
        m_shadowSchedule.Forget();
        ++m_stats.staticRebuilds;
    }
    m_visibleOpaque.clear();
    m_visibleTransparent.clear();
    // Room for all of this frame's draws in view or in the shadow, grown only as the list of draws
    // itself grows: a frame never grows them on its own.
    for (auto* shown : {&m_visibleOpaque, &m_shadowCasters})
        shown->reserve(m_opaque.capacity());
    m_visibleTransparent.reserve(m_transparent.capacity());
    // Emptied before the size check, so that a Submit after a window of no size finds no tiles or
    // casters left from the frame before.
    m_visibleTiles.clear();
    m_shadowCasterTiles.clear();
    m_shadowCasters.clear();
    m_shadowWanted = false;
    m_shadowRedraw = false;
    if (width <= 0 || height <= 0)
        return;

    // Comes after the size check, as a height of 0 would divide by zero.
    m_aspect = static_cast<float>(width) / static_cast<float>(height);
    m_viewProjection = ViewProjection(m_view, width, height);
    Frustum frustum = Frustum::FromViewProjection(m_viewProjection);
    // Tests a sphere around each mesh, scaled by its largest axis, so an object near the edge may
    // be drawn needlessly but is not dropped while part of it shows.
    auto cull = [&](const std::vector<DynamicDraw>& all, std::vector<const DynamicDraw*>& shown) {
        for (const DynamicDraw& d : all) {
            Vector3 centre = d.world.MultiplyPoint(d.mesh->centre);
            if (frustum.IntersectsSphere(centre, d.mesh->radius * MaxScale(d.world)))
                shown.push_back(&d);
            else
                ++m_stats.culledObjects;
        }
    };
    // Nearest first, the cars and then the city behind them: the depth test then spares the
    // shading of whatever they hide.
    SortNearestFirst(m_opaque, m_view.position);
    // Collects pointers into m_opaque, as PrepareShadow does below, so both must come after the
    // sort, which moves the draws about.
    cull(m_opaque, m_visibleOpaque);
    cull(m_transparent, m_visibleTransparent);
    PrepareStatic(frustum, m_view.position);
    PrepareShadow(engine, m_view);
    // A radius of 0 goes with the small maps, matching the check in DrawShadowMap that leaves the
    // props' shadows out.
    m_props.Prepare(engine, frustum, m_view.position, m_view.farClipPlane,
                    m_quality.shadowMapSize >= kPropShadowMapSize ? m_quality.shadowRadius : 0.f);
    m_particles.Prepare(m_particleField, m_puffs, m_view);
}

// Needs a current GL context and a Prepare before it. Uploads come ahead of the first draw,
// because the shadow map already uses the new buffers.
void WorldRenderer::Submit() {
    if (++m_frame % kForgetEveryFrames == 0)
        ForgetExpiredMeshes();
    UploadPendingMeshes();
    if (m_staticUploadPending) {
        UploadStatic();
        m_staticUploadPending = false;
    }
    m_props.Upload();

    GLint target = 0;
    // The caller's framebuffer need not be 0, as some window toolkits draw into one of their own.
    // It is remembered because the shadow map binds another.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glEnable(GL_DEPTH_TEST);
    // Lets the sky pass at the far plane, where its depth equals the cleared value; GL_LESS would
    // reject it.
    glDepthFunc(GL_LEQUAL);
    // glClear leaves the depth buffer alone while depth writes are off, so they must be on before
    // it.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawShadowMap();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    // The world goes into a picture of its own when its edges are smoothed on the way to the target.
    const bool smoothing =
        m_quality.smoothEdges && m_width > 0 && m_height > 0 && m_edges.BeginWorld(m_width, m_height);
    if (!smoothing)
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));

    // Set here because the viewport is shared state and the shadow map has a size of its own. The
    // target is cleared even if the size then ends the frame.
    glViewport(0, 0, m_width, m_height);
    const Color& sky = m_view.backgroundColor;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_width <= 0 || m_height <= 0)
        return;

    // Only faces turned to the camera are shaded. Meshes wind their faces so that the cross product
    // of their edges points out; the view mirrors z, which shows such faces clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    m_program.Use();
    if (m_shadowDrawn)
        m_shadowMap.BindTexture(kShadowUnit);
    glActiveTexture(GL_TEXTURE0 + kFacadeUnit);
    glBindTexture(GL_TEXTURE_2D, m_facades);
    glActiveTexture(GL_TEXTURE0);
    SetFrameUniforms(m_view, m_viewProjection);

    // Moving objects go before the static city, so that the depth test can skip the walls and road
    // they cover.
    for (const DynamicDraw* d : m_visibleOpaque)
        DrawDynamic(*d);
    DrawStatic();
    m_props.Draw(PropLight());
    // The sky only where the world left the far plane open.
    glDisable(GL_CULL_FACE);
    // Comes before the transparent objects, which have to blend over the sky behind them.
    m_sky.Draw(m_view, m_aspect, kTowardsSun);
    ++m_stats.drawCalls;
    m_stats.triangles += 1;
    if (!m_visibleTransparent.empty()) {
        // The props and the sky draw with programs of their own, so this one is bound again; its
        // uniforms from SetFrameUniforms are still in place.
        m_program.Use();
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still hidden by opaque ones in front, but do not write depth,
        // so one does not cut out another drawn after it.
        glDepthMask(GL_FALSE);
        for (const DynamicDraw* d : m_visibleTransparent)
            DrawDynamic(*d);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    m_stats.drawCalls += m_particles.Draw(m_viewProjection);
    m_stats.triangles += m_particles.quadCount() * 2;
    glBindVertexArray(0);
    glUseProgram(0);
    if (smoothing) {
        // Copies the smoothed picture to the framebuffer remembered at the start, and so comes
        // after everything that belongs to the world.
        m_edges.Resolve(static_cast<unsigned>(target));
        ++m_stats.drawCalls;
        m_stats.triangles += 1;
    }
    // Read after the props have drawn both their shadow and themselves.
    m_stats.drawCalls += m_props.stats().drawCalls;
    m_stats.triangles += m_props.stats().triangles;
}

// Gives the props the light, haze and shadow that SetFrameUniforms gives the rest of the world.
// Any change to one must be made in the other. It is called after DrawShadowMap, so that
// m_shadowDrawn holds for this frame.
PropRenderer::FrameLight WorldRenderer::PropLight() const {
    PropRenderer::FrameLight light;
    light.viewProjection = m_viewProjection;
    light.towardsSun = kTowardsSun;
    light.eye = m_view.position;
    light.haze = SkyPainter::HorizonOf(m_view.backgroundColor);
    const Color& sky = m_view.backgroundColor;
    light.skyAmbient = {0.45f + 0.3f * sky.r, 0.45f + 0.3f * sky.g, 0.45f + 0.3f * sky.b};
    light.fogStart = m_view.farClipPlane * kFogStartFraction;
    light.fogEnd = m_view.farClipPlane;
    Matrix4 outside = Matrix4::Scale({0, 0, 0});
    outside.m[12] = -1;
    light.shadowMatrix = m_shadowDrawn ? m_shadowFrame.textureMatrix() : outside;
    light.shadowUnit = kShadowUnit;
    return light;
}

void WorldRenderer::Draw(const Engine& engine, const ViewPose& view, int width, int height) {
    Prepare(engine, view, width, height);
    Submit();
}

} // namespace kerbside
