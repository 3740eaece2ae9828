/*
 * Draws street props and walkers as instanced copies under the world's light, and the bulky props
 * into the sun's shadow map too. Init uploads one mesh per kind. In each frame Prepare gathers the
 * copies in view into m_frame without touching GL, Upload hands them over, and DrawShadow and Draw
 * then use them. Standing props are grouped once into square patches, which are culled whole. The
 * order within m_frame matters: m_shadowCopies counts copies from the front of each list.
 */
#include "render/PropRenderer.hpp"

#include "core/Engine.hpp"
#include "render/LightShading.hpp"
#include "scenes/LooseStreetProps.hpp"
#include "scenes/PedestrianCrowd.hpp"
#include "scenes/StreetFurniture.hpp"
#include "scenes/StreetPropMeshes.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace kerbside {
namespace {

// The world's light, worked out per vertex as the world shader does, for rigid copies: a vertex
// colour with alpha below one takes the copy's tint.
const std::string kVertexShader = std::string(R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 5) in vec4 i_world0;
layout(location = 6) in vec4 i_world1;
layout(location = 7) in vec4 i_world2;
layout(location = 8) in vec4 i_world3;
layout(location = 9) in vec4 i_tint;
uniform mat4 u_viewProjection;
uniform vec3 u_lightDirection;
uniform mat4 u_shadowMatrix;
uniform vec3 u_skyAmbient;
out vec3 v_world;
out vec3 v_albedo;
out vec3 v_ambient;
out vec3 v_sunlit;
out vec4 v_shadow;
)") + LightShading::kVertex + R"(
void main() {
    mat4 model = mat4(i_world0, i_world1, i_world2, i_world3);
    vec4 world = model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(model) * a_normal);
    float sun = max(dot(n, u_lightDirection), 0.0);
    float painted = 1.0 - step(0.9, a_color.a);
    v_albedo = mix(a_color.rgb, a_color.rgb * i_tint.rgb, painted);
    v_ambient = SkyAndBounce(n, u_skyAmbient);
    v_sunlit = Sunlight(sun, 1.0);
    v_shadow = ShadowLookup(u_shadowMatrix, world.xyz, n, u_lightDirection);
    v_world = world.xyz;
    gl_Position = u_viewProjection * world;
}
)";

// Shadow takes away only the sun's share; the sky and bounce light stays, so shaded faces are not
// black. Haze comes last, over the lit colour.
const std::string kFragmentShader = std::string(R"(
in vec3 v_world;
in vec3 v_albedo;
in vec3 v_ambient;
in vec3 v_sunlit;
in vec4 v_shadow;
uniform vec3 u_eye;
uniform vec3 u_sky;
uniform vec2 u_fog;
uniform highp sampler2DShadow u_shadowMap;
out vec4 fragColor;
)") + LightShading::kFragment + R"(
void main() {
    vec3 color = v_albedo * (v_ambient + v_sunlit * SunReaches(u_shadowMap, v_shadow));
    fragColor = vec4(Hazed(color, v_world, u_eye, u_sky, u_fog), 1.0);
}
)";

// Uses the same attribute locations as the main shader, 0 for the position and 5 to 8 for the
// world matrix, so one vertex array per mesh serves both programs.
const char* kShadowVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 5) in vec4 i_world0;
layout(location = 6) in vec4 i_world1;
layout(location = 7) in vec4 i_world2;
layout(location = 8) in vec4 i_world3;
uniform mat4 u_viewProjection;
void main() {
    gl_Position = u_viewProjection * (mat4(i_world0, i_world1, i_world2, i_world3) * vec4(a_position, 1.0));
}
)";

// The lookup in the main shader compares depths, so the colour written here plays no part in it.
const char* kShadowFragmentShader = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

using Kind = StreetPropPlan::Kind;
// The side of a patch along x and z, in world units. Larger patches mean fewer tests but more
// copies drawn outside the view.
constexpr float kPatchSize = 64;
// The figure parts follow the prop kinds in the same arrays, so a loop up to kKindCount touches
// props only and one up to kMeshKinds takes in the figures.
constexpr int kTorso = StreetPropPlan::kKindCount, kHead = kTorso + 1, kLeg = kTorso + 2, kArm = kTorso + 3;

// The palettes are indexed by remainder, so adding or removing a colour also changes which one
// existing props and walkers get.
constexpr Color kLeafShades[] = {{0.3f, 0.55f, 0.24f, 1}, {0.38f, 0.6f, 0.2f, 1}, {0.24f, 0.46f, 0.26f, 1}};
constexpr Color kCarPaints[] = {{0.75f, 0.14f, 0.12f, 1}, {0.18f, 0.36f, 0.72f, 1}, {0.85f, 0.85f, 0.83f, 1},
                                {0.2f, 0.22f, 0.24f, 1},  {0.2f, 0.5f, 0.3f, 1},    {0.8f, 0.62f, 0.2f, 1}};
constexpr Color kShirts[] = {{0.8f, 0.22f, 0.2f, 1},  {0.2f, 0.4f, 0.75f, 1},  {0.9f, 0.8f, 0.3f, 1},
                             {0.3f, 0.6f, 0.35f, 1},  {0.9f, 0.9f, 0.88f, 1},  {0.45f, 0.3f, 0.55f, 1},
                             {0.95f, 0.55f, 0.2f, 1}, {0.25f, 0.25f, 0.28f, 1}};
constexpr Color kTrousers[] = {
    {0.15f, 0.18f, 0.3f, 1}, {0.3f, 0.3f, 0.32f, 1}, {0.4f, 0.3f, 0.2f, 1}, {0.1f, 0.1f, 0.12f, 1}};
constexpr Color kSkins[] = {{0.95f, 0.78f, 0.62f, 1}, {0.78f, 0.58f, 0.42f, 1}, {0.55f, 0.38f, 0.26f, 1}};

// The tint's alpha is fixed at 1, as the shader reads only its rgb; whether a vertex is painted
// depends on the mesh's own colour.
InstancedMesh::Instance Copy(const Matrix4& world, Color tint) {
    InstancedMesh::Instance copy;
    copy.world = world;
    copy.tint[0] = tint.r, copy.tint[1] = tint.g, copy.tint[2] = tint.b, copy.tint[3] = 1;
    return copy;
}

// A tree of variant 4 gets leaf shade 4 % 3 = 1. White leaves the colours of the other kinds as
// they are, since the tint is multiplied in.
Color TintOf(const StreetPropPlan::Prop& prop) {
    if (prop.kind == Kind::Tree)
        return kLeafShades[prop.variant % std::size(kLeafShades)];
    if (prop.kind == Kind::ParkedCar)
        return kCarPaints[prop.variant % std::size(kCarPaints)];
    return Color::White();
}

// The posts' shadows are a line or two of pixels in the map: only the bulky props cast them.
bool CastsShadow(int kind) {
    return kind == static_cast<int>(Kind::Tree) || kind == static_cast<int>(Kind::BusStop) ||
           kind == static_cast<int>(Kind::ParkedCar);
}

// Clamping the point into the box gives the box's nearest point, so a point inside has distance 0.
// From x = 10 to a box ending at x = 6, level with it on the other axes, the result is 16.
float DistanceSquaredToBox(Vector3 p, Vector3 min, Vector3 max) {
    Vector3 nearest{std::clamp(p.x, min.x, max.x), std::clamp(p.y, min.y, max.y),
                    std::clamp(p.z, min.z, max.z)};
    return (nearest - p).sqrMagnitude();
}

} // namespace

// Needs the GL context current. A shader that fails to build returns false with m_ready still
// unset, and Upload, DrawShadow and Draw then do nothing.
bool PropRenderer::Init(bool openGlEs, std::string& error) {
    if (!m_program.Build(kVertexShader.c_str(), kFragmentShader.c_str(), openGlEs, error))
        return false;
    m_uViewProjection = m_program.Uniform("u_viewProjection");
    m_uLightDirection = m_program.Uniform("u_lightDirection");
    m_uEye = m_program.Uniform("u_eye");
    m_uSky = m_program.Uniform("u_sky");
    m_uFog = m_program.Uniform("u_fog");
    m_uShadowMatrix = m_program.Uniform("u_shadowMatrix");
    m_uSkyAmbient = m_program.Uniform("u_skyAmbient");
    m_uShadowMap = m_program.Uniform("u_shadowMap");
    if (!m_shadowProgram.Build(kShadowVertexShader, kShadowFragmentShader, openGlEs, error))
        return false;
    m_uShadowViewProjection = m_shadowProgram.Uniform("u_viewProjection");
    for (int k = 0; k < StreetPropPlan::kKindCount; ++k) {
        m_meshes[k] = std::make_unique<InstancedMesh>();
        m_meshes[k]->Upload(StreetPropMeshes::Prop(static_cast<Kind>(k)));
    }
    // The figure meshes share one white paint; shirts, trousers and skin arrive as tints from
    // AddFigures.
    const Color paint = StreetPropMeshes::Paintable(Color::White());
    // The left leg and left arm serve for the right ones too, so four meshes make up the six parts
    // of a figure.
    const std::pair<int, FigurePose::Part> parts[] = {{kTorso, FigurePose::Torso},
                                                      {kHead, FigurePose::Head},
                                                      {kLeg, FigurePose::LeftLeg},
                                                      {kArm, FigurePose::LeftArm}};
    for (auto [kind, part] : parts) {
        m_meshes[kind] = std::make_unique<InstancedMesh>();
        m_meshes[kind]->Upload(StreetPropMeshes::FigurePart(part, paint));
    }
    for (auto& frame : m_frame)
        frame.reserve(1024);
    m_ready = true;
    return true;
}

// Sorts the props into patches and works out their world matrices and tints once, so that a frame
// only has to copy them.
void PropRenderer::BuildPatches(const std::vector<StreetPropPlan::Prop>& props) {
    m_patches.clear();
    std::map<std::pair<long, long>, size_t> index;
    for (const StreetPropPlan::Prop& prop : props) {
        // Rounds down, not towards zero: x = −10 falls in column −1 and x = 10 in column 0.
        // Truncation would put both in 0 and make that patch twice as wide.
        std::pair<long, long> key{std::lround(std::floor(prop.position.x / kPatchSize)),
                                  std::lround(std::floor(prop.position.z / kPatchSize))};
        // Emplace leaves a known key alone, so it->second is the right patch either way. It holds
        // an index because m_patches may move its elements as it grows.
        auto [it, added] = index.emplace(key, m_patches.size());
        if (added) {
            m_patches.emplace_back();
            // Starts the box at a real prop, so that it does not also stretch to the defaults of
            // an empty patch.
            m_patches.back().min = m_patches.back().max = prop.position;
        }
        Patch& patch = m_patches[it->second];
        // Big enough for the tallest prop and the reach of a lamp's arm or a tree's crown.
        Vector3 lo = prop.position - Vector3{2, 0, 2}, hi = prop.position + Vector3{2, 6, 2};
        patch.min = {std::min(patch.min.x, lo.x), std::min(patch.min.y, lo.y), std::min(patch.min.z, lo.z)};
        patch.max = {std::max(patch.max.x, hi.x), std::max(patch.max.y, hi.y), std::max(patch.max.z, hi.z)};
        Matrix4 world = Matrix4::Pose(prop.position, Quaternion::Euler(0, prop.heading, 0));
        patch.copies[static_cast<size_t>(prop.kind)].push_back(Copy(world, TintOf(prop)));
        // Kept in step with copies: entry i of both lists is the same prop. AddPatchCopies needs
        // the prop's index in the whole list to ask whether it is loose. The subtraction works
        // only because the loop takes props by reference.
        patch.props[static_cast<size_t>(prop.kind)].push_back(static_cast<size_t>(&prop - props.data()));
    }
    // Room for every patch in view and every prop of a kind drawn at once, so no frame grows them.
    m_visible.reserve(m_patches.size());
    std::array<size_t, StreetPropPlan::kKindCount> ofKind{};
    for (const StreetPropPlan::Prop& prop : props)
        ++ofKind[static_cast<size_t>(prop.kind)];
    for (size_t k = 0; k < ofKind.size(); ++k)
        m_frame[k].reserve(ofKind[k]);
}

void PropRenderer::Prepare(const Engine& engine, const Frustum& view, Vector3 eye, float drawDistance,
                           float shadowReach) {
    for (auto& frame : m_frame)
        frame.clear();
    // Cleared here and added to by the later draws, so the figures cover the whole frame.
    m_stats = {};
    const StreetFurniture* furniture = engine.FindComponent<StreetFurniture>();
    const std::vector<StreetPropPlan::Prop>* props = furniture ? furniture->props.get() : nullptr;
    // Compares the address of the list, not its contents: the patches are rebuilt when another
    // list takes its place, so a list in use must not be edited in place.
    if (props != m_builtFrom) {
        m_builtFrom = props;
        if (props)
            BuildPatches(*props);
        else
            m_patches.clear();
    }
    const float reach = std::min(drawDistance, kPropDistance);
    m_visible.clear();
    for (const Patch& patch : m_patches) {
        // The distance is to the box, so a patch the eye stands in counts as 0 and is never
        // dropped for being far. Patches pass or fail whole; their props are not tested one by
        // one.
        float d = DistanceSquaredToBox(eye, patch.min, patch.max);
        if (d <= reach * reach && view.Intersects(patch.min, patch.max))
            m_visible.push_back({d, &patch});
    }
    // Nearest first: the depth test spares what the near ones hide, and the shadow map takes the
    // first copies of each kind.
    std::sort(m_visible.begin(), m_visible.end(), [](const VisiblePatch& a, const VisiblePatch& b) {
        return a.distanceSquared < b.distanceSquared;
    });
    m_shadowCopies.fill(0);
    const LooseStreetProps* loose = engine.FindComponent<LooseStreetProps>();
    // With nothing knocked over, a null pointer lets AddPatchCopies copy whole lists at once.
    if (loose && loose->LooseCount() == 0)
        loose = nullptr;
    for (const VisiblePatch& visible : m_visible) {
        // The patches are sorted by distance, so the shadowed ones come first and their copies
        // fill the front of each list. If two shadowed patches hold 5 and 3 trees, the count is 8
        // and DrawShadow takes the first 8 trees.
        const bool shadowed = visible.distanceSquared <= shadowReach * shadowReach;
        for (int k = 0; k < StreetPropPlan::kKindCount; ++k) {
            const size_t before = m_frame[k].size();
            AddPatchCopies(*visible.patch, k, loose);
            // Measured from the list's growth, as props that are loose are left out.
            const int added = static_cast<int>(m_frame[k].size() - before);
            m_stats.props += added;
            if (shadowed)
                m_shadowCopies[static_cast<size_t>(k)] += added;
        }
    }
    // Must follow the loop above: loose copies go behind the standing ones and are not in the
    // shadow counts, so putting them first would shift which copies cast shadows. The test of
    // props also ensures that m_builtFrom is not null inside.
    if (loose && props)
        AddLooseProps(*loose, view, eye, reach);
    if (const PedestrianCrowd* crowd = engine.FindComponent<PedestrianCrowd>())
        AddFigures(*crowd, view, eye, std::min(drawDistance, kFigureDistance));
}

// A knocked-over prop is drawn where its body lies, not where it stood.
void PropRenderer::AddPatchCopies(const Patch& patch, int kind, const LooseStreetProps* loose) {
    const auto& copies = patch.copies[static_cast<size_t>(kind)];
    auto& frame = m_frame[static_cast<size_t>(kind)];
    if (!loose) {
        frame.insert(frame.end(), copies.begin(), copies.end());
        return;
    }
    const auto& props = patch.props[static_cast<size_t>(kind)];
    for (size_t i = 0; i < copies.size(); ++i)
        if (!loose->IsLoose(props[i]))
            frame.push_back(copies[i]);
}

void PropRenderer::AddLooseProps(const LooseStreetProps& loose, const Frustum& view, Vector3 eye,
                                 float reach) {
    loose.VisitLoosePoses([&](const LooseStreetProps::Pose& pose) {
        // A pose whose index lies beyond the current list is passed over, as it has no kind or
        // tint to look up.
        if (pose.prop >= m_builtFrom->size() || (pose.position - eye).sqrMagnitude() > reach * reach)
            return;
        // Reaches below the position as well and wider than a standing prop's box, since a fallen
        // one may point any way.
        const Vector3 lo = pose.position - Vector3{3, 3, 3}, hi = pose.position + Vector3{3, 6, 3};
        if (!view.Intersects(lo, hi))
            return;
        const StreetPropPlan::Prop& prop = (*m_builtFrom)[pose.prop];
        // Takes the body's full rotation, where a standing prop has only its heading.
        m_frame[static_cast<size_t>(prop.kind)].push_back(
            Copy(Matrix4::Pose(pose.position, pose.rotation), TintOf(prop)));
        ++m_stats.props;
    });
}

void PropRenderer::AddFigures(const PedestrianCrowd& crowd, const Frustum& view, Vector3 eye, float reach) {
    // Indexed by figure part, as are tints and parts below, so the three must keep the same order.
    // Both legs go to one mesh and both arms to another.
    const int partKind[FigurePose::PartCount] = {kTorso, kHead, kLeg, kLeg, kArm, kArm};
    // Two legs and two arms a walker at most: room for the whole crowd in view, kept from then on.
    for (int kind : {kTorso, kHead, kLeg, kArm})
        m_frame[static_cast<size_t>(kind)].reserve(crowd.walkers().size() * 2);
    for (const PedestrianCrowd::Walker& walker : crowd.walkers()) {
        Vector3 at = crowd.PositionOf(walker);
        // The cheap distance test comes first. The sphere spans from 0.1 below the walker's
        // position to 1.9 above it.
        if ((at - eye).sqrMagnitude() > reach * reach ||
            !view.IntersectsSphere(at + Vector3{0, 0.9f, 0}, 1.0f))
            continue;
        ++m_stats.figures;
        const Color shirt = kShirts[walker.look % std::size(kShirts)];
        // Dividing before the remainder keeps trousers and skin from changing in step with the
        // shirt: look 5 gives shirt 5, trousers 2 and skin 1.
        const Color legs = kTrousers[(walker.look / 2) % std::size(kTrousers)];
        const Color skin = kSkins[(walker.look / 3) % std::size(kSkins)];
        const Color tints[FigurePose::PartCount] = {shirt, skin, legs, legs, shirt, shirt};
        auto parts = crowd.PoseOf(walker).Parts();
        for (int p = 0; p < FigurePose::PartCount; ++p)
            m_frame[partKind[p]].push_back(
                Copy(Matrix4::Pose(parts[p].position, parts[p].rotation), tints[p]));
    }
}

// Call after Prepare and before either draw. Empty lists are handed over too, so a kind that has
// left the view does not keep last frame's copies.
void PropRenderer::Upload() {
    if (!m_ready)
        return;
    for (int k = 0; k < kMeshKinds; ++k)
        m_meshes[k]->SetInstances(m_frame[k]);
}

void PropRenderer::DrawShadow(const Matrix4& sunViewProjection) {
    if (!m_ready)
        return;
    m_shadowProgram.Use();
    glUniformMatrix4fv(m_uShadowViewProjection, 1, GL_FALSE, sunViewProjection.m);
    for (int k = 0; k < StreetPropPlan::kKindCount; ++k) {
        // Draws only the front of the list, the copies from patches within the shadow's reach.
        // Figures are never drawn here, as the loop ends at the prop kinds.
        const int copies = m_shadowCopies[static_cast<size_t>(k)];
        if (!CastsShadow(k) || copies == 0)
            continue;
        m_stats.triangles += m_meshes[k]->Draw(copies);
        ++m_stats.drawCalls;
    }
    glBindVertexArray(0);
}

// Light is set anew on each call, so nothing carries over from the frame before.
void PropRenderer::Draw(const FrameLight& light) {
    if (!m_ready)
        return;
    m_program.Use();
    glUniformMatrix4fv(m_uViewProjection, 1, GL_FALSE, light.viewProjection.m);
    glUniform3f(m_uLightDirection, light.towardsSun.x, light.towardsSun.y, light.towardsSun.z);
    glUniform3f(m_uEye, light.eye.x, light.eye.y, light.eye.z);
    glUniform3f(m_uSky, light.haze.r, light.haze.g, light.haze.b);
    glUniform3f(m_uSkyAmbient, light.skyAmbient.x, light.skyAmbient.y, light.skyAmbient.z);
    // Haze grows from start to end, quickly at first: with 100 and 300, a point 200 away has f =
    // 0.5 and is taken 0.75 of the way to the sky colour.
    glUniform2f(m_uFog, light.fogStart, light.fogEnd);
    glUniformMatrix4fv(m_uShadowMatrix, 1, GL_FALSE, light.shadowMatrix.m);
    // Passes the number of a texture unit, not a texture: the caller must have the shadow map
    // bound there already.
    glUniform1i(m_uShadowMap, light.shadowUnit);
    for (int k = 0; k < kMeshKinds; ++k) {
        // Spares a draw call for kinds with no copies this frame.
        if (m_meshes[k]->instanceCount() == 0)
            continue;
        m_stats.triangles += m_meshes[k]->Draw();
        ++m_stats.drawCalls;
    }
    glBindVertexArray(0);
}

} // namespace kerbside
