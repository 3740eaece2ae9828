#pragma once

#include "core/Color.hpp"
#include "render/Frustum.hpp"
#include "render/InstancedMesh.hpp"
#include "render/Matrix4.hpp"
#include "render/ShaderProgram.hpp"
#include "scenes/StreetPropPlan.hpp"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kerbside {

class Engine;
class LooseStreetProps;
class PedestrianCrowd;

// Draws the street furniture and the people on the pavements: one instanced call per kind of
// prop and per part of a figure, with only the copies near enough and in view. The furniture is
// kept in patches of the city, so a frame looks at a few hundred patches, not thousands of props.
// The tall, big props (lamps, trees, shelters, parked cars) also go into the sun's shadow map.
class PropRenderer {
  public:
    // The look of the frame that the world's shader also uses.
    struct FrameLight {
        Matrix4 viewProjection;
        Vector3 towardsSun;
        Vector3 eye;
        Color haze;
        Vector3 skyAmbient;
        float fogStart = 0, fogEnd = 1;
        Matrix4 shadowMatrix;
        int shadowUnit = 1;
    };
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int props = 0;   // furniture copies drawn
        int figures = 0; // people drawn
    };

    // Figures are parts in their own right; a kind is one mesh, one call.
    static constexpr int kFigureParts = 4; // torso, head, leg, arm
    static constexpr int kMeshKinds = StreetPropPlan::kKindCount + kFigureParts;
    // How far away furniture and people are still drawn (at most the view's draw distance).
    // Beyond that a post is a pixel or two: not worth its triangles on a software renderer.
    static constexpr float kPropDistance = 150;
    static constexpr float kFigureDistance = 80;

    PropRenderer() = default;
    PropRenderer(const PropRenderer&) = delete;
    PropRenderer& operator=(const PropRenderer&) = delete;

    bool Init(bool openGlEs, std::string& error);
    // On the processor: picks the patches and people in view and lays out their copies.
    // Only the copies within `shadowReach` of the eye go into the shadow map.
    void Prepare(const Engine& engine, const Frustum& view, Vector3 eye, float drawDistance,
                 float shadowReach);
    // Hands the copies to the GPU; before either draw.
    void Upload();
    void DrawShadow(const Matrix4& sunViewProjection);
    void Draw(const FrameLight& light);
    // Of the frame since Prepare.
    const Stats& stats() const { return m_stats; }

  private:
    struct Patch {
        Vector3 min, max;
        std::array<std::vector<InstancedMesh::Instance>, StreetPropPlan::kKindCount> copies;
        // Which prop of the plan each copy is, to leave out the ones knocked over.
        std::array<std::vector<std::size_t>, StreetPropPlan::kKindCount> props;
    };

    void BuildPatches(const std::vector<StreetPropPlan::Prop>& props);
    void AddPatchCopies(const Patch& patch, int kind, const LooseStreetProps* loose);
    void AddLooseProps(const LooseStreetProps& loose, const Frustum& view, Vector3 eye, float reach);
    void AddFigures(const PedestrianCrowd& crowd, const Frustum& view, Vector3 eye, float reach);

    ShaderProgram m_program;
    int m_uViewProjection = -1, m_uLightDirection = -1, m_uEye = -1, m_uSky = -1, m_uFog = -1,
        m_uShadowMatrix = -1, m_uSkyAmbient = -1, m_uShadowMap = -1;
    ShaderProgram m_shadowProgram;
    int m_uShadowViewProjection = -1;
    std::array<std::unique_ptr<InstancedMesh>, kMeshKinds> m_meshes;
    std::array<std::vector<InstancedMesh::Instance>, kMeshKinds> m_frame;
    // Of this frame's copies of a kind (laid out nearest patch first), how many cast shadows.
    std::array<int, StreetPropPlan::kKindCount> m_shadowCopies{};
    struct VisiblePatch {
        float distanceSquared;
        const Patch* patch;
    };
    std::vector<VisiblePatch> m_visible;
    std::vector<Patch> m_patches;
    const std::vector<StreetPropPlan::Prop>* m_builtFrom = nullptr;
    bool m_ready = false;
    Stats m_stats;
};

} // namespace kerbside
