/*
 * Draws one frame of the scene with OpenGL, from renderers merged into one static buffer and
 * others drawn one by one. Draw leads the way: CollectRenderers folds the batched renderers into a
 * signature and lists the rest as opaque or transparent, a changed signature rebuilds the static
 * buffer, and then opaque objects, static tiles and transparent objects are drawn in that order.
 * GPU copies of meshes are cached by address and shared between frames. Init must have succeeded
 * before Draw, and both, like the destructor, need the GL context current.
 */
#include "app/window/WorldRenderer.hpp"

#include "core/Engine.hpp"
#include "core/MeshRenderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace kerbside {
namespace {

// Faces are flat (every vertex of a face carries its normal), so the light is worked out per vertex
// at no loss; only the fog, which changes across big faces like the ground, is left per pixel.
const char* kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_unlit;
uniform mat4 u_viewProjection;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform vec4 u_tint;
uniform float u_unlit;
uniform vec3 u_lightDirection;
out vec3 v_world;
out vec4 v_color;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec3 normal = u_normalMatrix * a_normal;
    float len = length(normal);
    vec3 n = len > 1e-5 ? normal / len : vec3(0.0, 1.0, 0.0);
    float sun = max(dot(n, u_lightDirection), 0.0);
    vec3 ambient = mix(vec3(0.40, 0.39, 0.37), vec3(0.62, 0.66, 0.72), 0.5 + 0.5 * n.y);
    vec4 albedo = a_color * u_tint;
    vec3 lit = albedo.rgb * (ambient + vec3(1.0, 0.96, 0.88) * (0.55 * sun));
    v_color = vec4(mix(lit, albedo.rgb, max(a_unlit, u_unlit)), albedo.a);
    v_world = world.xyz;
    gl_Position = u_viewProjection * world;
}
)";

// The fog fraction f is bent to f * (2 - f), which rises quickly and levels off: with fog from 60
// to 200, a point 130 away has f = 0.5 and is 75% sky. It is full at the far plane, so geometry
// has already melted into the clear colour where it gets clipped. The max keeps the divisor from
// reaching zero.
const char* kFragmentShader = R"(
in vec3 v_world;
in vec4 v_color;
uniform vec3 u_eye;
uniform vec3 u_sky;
uniform vec2 u_fog;
out vec4 fragColor;
void main() {
    float fog = clamp((distance(v_world, u_eye) - u_fog.x) / max(u_fog.y - u_fog.x, 1.0), 0.0, 1.0);
    fragColor = vec4(mix(v_color.rgb, u_sky, fog * (2.0 - fog)), v_color.a);
}
)";

// Towards the sun: high, from the front left of a view along +z, so fronts and tops read apart.
const Vector3 kTowardsSun = Vector3{-0.35f, 0.85f, -0.4f}.normalized();
// As a share of the far clip plane, so the fog scales with the view distance.
constexpr float kFogStartFraction = 0.3f;
// The GPU buffers of a mesh that has died can stay allocated for up to this many frames.
constexpr int kForgetEveryFrames = 300;

// For the static geometry, whose normals need no turning because its model matrix is the identity.
const float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Normals and colours may be shorter than the vertices: what is missing becomes an upward normal
// and white. The index must lie within the vertices. The unlit byte keeps its default from
// RenderVertex.
void ToVertex(const Mesh& mesh, size_t i, RenderVertex& v) {
    Vector3 p = mesh.vertices[i];
    Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
    Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
    v = RenderVertex{};
    v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
    v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    // Clamping comes before the narrowing: 1.2 would give 306, which wraps to 50 in eight bits,
    // where the clamp gives 255.
    auto byte = [](float f) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f));
    };
    v.color[0] = byte(c.r), v.color[1] = byte(c.g), v.color[2] = byte(c.b), v.color[3] = byte(c.a);
}

// The lengths of the first three columns are the scales along the axes. The largest keeps a
// bounding sphere big enough under uneven scaling: with scales 1, 2 and 3, a radius of 2 must grow
// to 6.
float MaxScale(const Matrix4& m) {
    float sx = Vector3{m.at(0, 0), m.at(1, 0), m.at(2, 0)}.magnitude();
    float sy = Vector3{m.at(0, 1), m.at(1, 1), m.at(2, 1)}.magnitude();
    float sz = Vector3{m.at(0, 2), m.at(1, 2), m.at(2, 2)}.magnitude();
    return std::max({sx, sy, sz});
}

} // namespace

WorldRenderer::~WorldRenderer() {
    for (auto& [key, gpu] : m_meshes)
        Release(gpu);
    // A zero name means Init never got as far as making it, so no GL call is made for it.
    if (m_staticArray)
        glDeleteVertexArrays(1, &m_staticArray);
    if (m_staticVertices)
        glDeleteBuffers(1, &m_staticVertices);
    if (m_staticIndices)
        glDeleteBuffers(1, &m_staticIndices);
}

// On failure it returns before any buffer is made. Uniform locations belong to the linked program,
// so they are looked up after Build and kept for every frame.
bool WorldRenderer::Init(bool openGlEs, std::string& error) {
    if (!m_program.Build(kVertexShader, kFragmentShader, openGlEs, error))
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
    glGenVertexArrays(1, &m_staticArray);
    glGenBuffers(1, &m_staticVertices);
    glGenBuffers(1, &m_staticIndices);
    // Only a starting capacity. CollectRenderers clears the lists without giving their memory
    // back, so later frames seldom allocate.
    m_opaque.reserve(1024);
    m_transparent.reserve(256);
    return true;
}

// The radius is half the diagonal of the static bounds: a flat 60 by 80 area gives 50. The bounds
// date from the last build, which happens inside Draw, so a view chosen before a rebuild still
// frames the former geometry.
ViewPose WorldRenderer::ChooseView(const Engine& engine) const {
    Vector3 min = m_static.boundsMin(), max = m_static.boundsMax();
    Vector3 centre = (min + max) * 0.5f;
    float radius = (max - min).magnitude() * 0.5f;
    return ViewPoint::Choose(engine, centre, radius);
}

// The vertex array and its vertex buffer must both be bound first, since each pointer call records
// the bound buffer in the bound array. Locations 0 to 3 must match the layout lines of the vertex
// shader.
void WorldRenderer::SetupVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, normal)));
    glEnableVertexAttribArray(2);
    // Normalised, so that a byte of 255 reaches the shader as 1.0 rather than 255.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, unlit)));
}

// The lists hold plain pointers to components and to entries of m_meshes, so they are good for
// this frame only, and adding to that map must not move its entries.
void WorldRenderer::CollectRenderers(const Engine& engine, std::uint64_t& staticSignature) {
    m_opaque.clear();
    m_transparent.clear();
    staticSignature = StaticGeometry::kEmptySignature;
    for (const auto& object : engine.objects()) {
        // This keeps the object out of the signature too, so the loss of a batched one leads to a
        // rebuild.
        if (object->isDestroyPending())
            continue;
        for (const auto& component : object->components()) {
            auto* renderer = dynamic_cast<const MeshRenderer*>(component.get());
            if (!renderer || !StaticGeometry::IsVisible(*renderer))
                continue;
            if (StaticGeometry::IsBatched(*renderer)) {
                staticSignature = StaticGeometry::Mix(staticSignature, *renderer);
                continue;
            }
            const GpuMesh* mesh = MeshFor(*renderer);
            if (!mesh)
                continue;
            // The tint's alpha alone picks the list; alpha in the vertex colours does not. The
            // distance is a placeholder until SortNearestFirst fills it in.
            DynamicDraw draw{renderer, mesh, Matrix4::World(renderer->transform()), 0};
            (renderer->tint.a < 1 ? m_transparent : m_opaque).push_back(draw);
        }
    }
}

// The renderer must have a mesh. The weak reference tells whether the cached entry still belongs
// to a living mesh; while it does, the mesh is not uploaded again, so later edits to its vertices
// do not show.
const WorldRenderer::GpuMesh* WorldRenderer::MeshFor(const MeshRenderer& renderer) {
    const Mesh* key = renderer.mesh.get();
    auto it = m_meshes.find(key);
    if (it != m_meshes.end() && !it->second.source.expired())
        return &it->second;
    if (it == m_meshes.end())
        it = m_meshes.emplace(key, GpuMesh{}).first;
    // A new mesh, or a new one that happens to sit where a freed one was.
    GpuMesh& gpu = it->second;
    // Upload overwrites the buffer names, so the old ones must be freed first or they would leak.
    // On a fresh entry they are zero and nothing happens.
    Release(gpu);
    gpu.source = renderer.mesh;
    Upload(gpu, *renderer.mesh);
    ++m_stats.uploadedMeshes;
    return &gpu;
}

void WorldRenderer::Upload(GpuMesh& gpu, const Mesh& mesh) {
    m_uploadScratch.resize(mesh.vertices.size());
    // Starting from the first vertex keeps the origin out of the box: vertices with x from 10 to
    // 12 centre on 11, where a start at zero would give 6.
    Vector3 min = mesh.vertices.empty() ? Vector3{} : mesh.vertices.front(), max = min;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        ToVertex(mesh, i, m_uploadScratch[i]);
        const Vector3& p = mesh.vertices[i];
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    // The sphere goes round the box's corners, so it holds every vertex: a cube of side 2 gets a
    // radius of about 1.73.
    gpu.centre = (min + max) * 0.5f;
    gpu.radius = (max - min).magnitude() * 0.5f;
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_uploadScratch.size() * sizeof(RenderVertex)),
                 m_uploadScratch.data(), GL_STATIC_DRAW);
    // The index buffer's binding is stored in the vertex array, so it is bound while that array
    // is, and the array is unbound before anything else can change it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    SetupVertexLayout();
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
    // Zeroed names make a second call harmless and leave the entry ready for Upload.
    gpu.vertexArray = gpu.vertexBuffer = gpu.indexBuffer = 0;
    gpu.indexCount = 0;
}

void WorldRenderer::ForgetExpiredMeshes() {
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (it->second.source.expired()) {
            // The names are lost with the entry, so the buffers go first.
            Release(it->second);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// The same three GL objects serve every rebuild; glBufferData replaces the old contents and size
// outright.
void WorldRenderer::UploadStatic() {
    glBindVertexArray(m_staticArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_staticVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_static.vertices().size() * sizeof(RenderVertex)),
                 m_static.vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_staticIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(m_static.indices().size() * sizeof(std::uint32_t)),
                 m_static.indices().data(), GL_STATIC_DRAW);
    SetupVertexLayout();
    glBindVertexArray(0);
}

// The program must be in use, as glUniform calls act on the current one. These values hold for all
// draws of the frame, unlike the model, normal matrix, tint and unlit values, which each drawing
// method sets itself.
void WorldRenderer::SetFrameUniforms(const ViewPose& view, const Matrix4& viewProjection) {
    glUniformMatrix4fv(m_uViewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform3f(m_uLightDirection, kTowardsSun.x, kTowardsSun.y, kTowardsSun.z);
    glUniform3f(m_uEye, view.position.x, view.position.y, view.position.z);
    glUniform3f(m_uSky, view.backgroundColor.r, view.backgroundColor.g, view.backgroundColor.b);
    glUniform2f(m_uFog, view.farClipPlane * kFogStartFraction, view.farClipPlane);
}

void WorldRenderer::DrawStatic(const Frustum& frustum, Vector3 eye) {
    if (m_static.empty())
        return;
    m_visibleTiles.clear();
    for (const StaticGeometry::Tile& tile : m_static.tiles()) {
        if (!frustum.Intersects(tile.min, tile.max))
            continue;
        // The eye clamped to the box is the box's nearest point: for an eye at x = 5 and a tile
        // from 10 to 20 it is 10. A tile around the eye gets distance zero and sorts first,
        // however far off its centre is.
        Vector3 nearest{std::clamp(eye.x, tile.min.x, tile.max.x), std::clamp(eye.y, tile.min.y, tile.max.y),
                        std::clamp(eye.z, tile.min.z, tile.max.z)};
        m_visibleTiles.push_back({(nearest - eye).sqrMagnitude(), &tile});
    }
    // Nearest first: the depth test then spares the shading of whatever the near streets hide.
    std::sort(m_visibleTiles.begin(), m_visibleTiles.end(), [](const VisibleTile& a, const VisibleTile& b) {
        return a.distanceSquared < b.distanceSquared;
    });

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
        // With an index buffer bound, the last argument is an offset in bytes: a run starting at
        // index 300 begins at byte 1200.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(runCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(runStart) * sizeof(std::uint32_t)));
        ++m_stats.drawCalls;
        m_stats.triangles += static_cast<int>(runCount / 3);
        runCount = 0;
    };
    // For tiles sorted as (first 0, count 300), (300, 150), (900, 60), the first two join into one
    // call of 450 indices and the third starts a new run.
    for (const VisibleTile& visible : m_visibleTiles) {
        if (runCount > 0 && visible.tile->firstIndex != runStart + runCount)
            flush();
        if (runCount == 0)
            runStart = visible.tile->firstIndex;
        runCount += visible.tile->indexCount;
    }
    // The last run has no following tile to send it off.
    flush();
}

// Measures to the centre of each mesh's bounding sphere in world space. Squared distances sort the
// same way and save the root.
void WorldRenderer::SortNearestFirst(std::vector<DynamicDraw>& draws, Vector3 eye) {
    for (DynamicDraw& d : draws)
        d.distanceSquared = (d.world.MultiplyPoint(d.mesh->centre) - eye).sqrMagnitude();
    std::sort(draws.begin(), draws.end(), [](const DynamicDraw& a, const DynamicDraw& b) {
        return a.distanceSquared < b.distanceSquared;
    });
}

void WorldRenderer::DrawDynamic(const DynamicDraw& draw) {
    const MeshRenderer& r = *draw.renderer;
    float normalMatrix[9];
    // Normals need their own matrix, since uneven scaling would tilt them off their faces if they
    // went through the model matrix.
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

// The three counters reset here are per frame; uploadedMeshes and staticRebuilds keep adding up.
void WorldRenderer::Draw(const Engine& engine, const ViewPose& view, int width, int height) {
    m_stats.drawCalls = 0;
    m_stats.triangles = 0;
    m_stats.culledObjects = 0;
    // The sweep runs before CollectRenderers takes pointers into the map.
    if (++m_frame % kForgetEveryFrames == 0)
        ForgetExpiredMeshes();

    std::uint64_t staticSignature = 0;
    CollectRenderers(engine, staticSignature);
    // The flag forces the first build even if the signature happens to match that of the unbuilt
    // geometry.
    if (!m_staticBuilt || staticSignature != m_static.signature()) {
        m_static.Build(engine);
        m_visibleTiles.reserve(m_static.tiles().size());
        UploadStatic();
        m_staticBuilt = true;
        ++m_stats.staticRebuilds;
    }

    glViewport(0, 0, width, height);
    const Color& sky = view.backgroundColor;
    glClearColor(sky.r, sky.g, sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A window without area would divide by zero in the aspect ratio. The uploads above are done
    // by then, so the next real frame finds them ready.
    if (width <= 0 || height <= 0)
        return;

    float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Read from the right: the view matrix takes world points to camera space, then the
    // perspective projects them.
    Matrix4 viewProjection =
        Matrix4::Perspective(view.fieldOfView, aspect, view.nearClipPlane, view.farClipPlane) *
        Matrix4::View(view.position, view.rotation);
    Frustum frustum = Frustum::FromViewProjection(viewProjection);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Only faces turned to the camera are shaded. Meshes wind their faces so that the cross product
    // of their edges points out; the view mirrors z, which shows such faces clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    m_program.Use();
    SetFrameUniforms(view, viewProjection);

    // The sphere is moved and scaled into world space before the test. Only objects drawn singly
    // count as culled, not static tiles.
    auto visible = [&](const DynamicDraw& d) {
        Vector3 centre = d.world.MultiplyPoint(d.mesh->centre);
        bool inView = frustum.IntersectsSphere(centre, d.mesh->radius * MaxScale(d.world));
        if (!inView)
            ++m_stats.culledObjects;
        return inView;
    };
    // Nearest first, the cars and then the city behind them: the depth test then spares the
    // shading of whatever they hide.
    SortNearestFirst(m_opaque, view.position);
    for (const DynamicDraw& d : m_opaque)
        if (visible(d))
            DrawDynamic(d);
    DrawStatic(frustum, view.position);
    // Transparent objects come last because blending mixes with what is already in the picture: an
    // alpha of 0.25 keeps three quarters of it. They are still hidden by nearer solid things, but
    // with depth writes off they do not hide each other.
    if (!m_transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const DynamicDraw& d : m_transparent)
            if (visible(d))
                DrawDynamic(d);
        // The depth mask also governs glClear, which runs before Draw sets the mask again, so
        // leaving it off would keep the next frame's depth buffer from being cleared.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace kerbside
