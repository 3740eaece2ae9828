#pragma once

#include "render/EdgeSmoothing.hpp"
#include "render/Frustum.hpp"
#include "render/Matrix4.hpp"
#include "render/ParticleRenderer.hpp"
#include "render/PropRenderer.hpp"
#include "render/RenderQuality.hpp"
#include "render/RenderVertex.hpp"
#include "render/ShaderProgram.hpp"
#include "render/ShadowFrame.hpp"
#include "render/ShadowMap.hpp"
#include "render/ShadowSchedule.hpp"
#include "render/SkyPainter.hpp"
#include "render/StaticGeometry.hpp"
#include "render/ViewPoint.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kerbside {

class Engine;
class MeshRenderer;
struct Mesh;

// A small forward renderer for the low-poly world: one sun with a shadow map fitted around the
// player's car, sky and bounce ambient light, haze into a sky gradient. Static objects are merged into tiles
// drawn in a few calls; every other mesh is uploaded once (the first time it is seen) and drawn with its
// object's world matrix. Once warmed up a frame allocates nothing.
class WorldRenderer {
  public:
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int staticRebuilds = 0;
        int uploadedMeshes = 0;
        int culledObjects = 0;
        int shadowMapsDrawn = 0; // since the start
    };

    WorldRenderer() = default;
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    // Needs the GL context current; openGlEs picks the shader dialect.
    bool Init(bool openGlEs, std::string& error);
    // Draws into the bound framebuffer of the given size in pixels: Prepare, then Submit.
    void Draw(const Engine& engine, const ViewPose& view, int width, int height);
    // The renderer's own work on the processor (the scene walk, culling, sorting, the sun's view),
    // without touching the GL; Submit then hands the frame to the GL.
    void Prepare(const Engine& engine, const ViewPose& view, int width, int height);
    void Submit();
    // The view for this frame (an overview of the static city when there is no camera and no car).
    ViewPose ChooseView(const Engine& engine) const;
    // The projection times the view of a picture of the given size, as the world is drawn with.
    static Matrix4 ViewProjection(const ViewPose& view, int width, int height);
    const Stats& stats() const { return m_stats; }
    // The street furniture and the people: their share of the frame (also counted in stats()).
    const PropRenderer::Stats& propStats() const { return m_props.stats(); }
    // Where the sun is seen from anywhere in the world (a unit vector).
    static Vector3 TowardsSun();
    void SetQuality(const RenderQuality& quality) { m_quality = quality; }
    // Dust, sparks and coins drawn over the world from now on (null: none).
    void SetParticles(const ParticleField* particles) { m_particleField = particles; }
    const RenderQuality& quality() const { return m_quality; }

  private:
    struct GpuMesh {
        std::weak_ptr<const Mesh> source;
        unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
        Vector3 centre;
        float radius = 0;
        bool uploadPending = false;
    };
    struct DynamicDraw {
        const MeshRenderer* renderer;
        const GpuMesh* mesh;
        Matrix4 world;
        float distanceSquared;
    };

    void CollectRenderers(const Engine& engine, std::uint64_t& staticSignature);
    void UploadStatic();
    void AddPuff(const MeshRenderer& renderer);
    const GpuMesh* MeshFor(const MeshRenderer& renderer);
    void UploadPendingMeshes();
    void Upload(GpuMesh& gpu, const Mesh& mesh);
    void Release(GpuMesh& gpu);
    void ForgetExpiredMeshes();
    void SetFrameUniforms(const ViewPose& view, const Matrix4& viewProjection);
    void PrepareStatic(const Frustum& frustum, Vector3 eye);
    void DrawStatic();
    Vector3 ShadowFocus(const Engine& engine, const ViewPose& view) const;
    void PrepareShadow(const Engine& engine, const ViewPose& view);
    void DrawShadowMap();
    static std::uint64_t CastersSignature(const std::vector<const DynamicDraw*>& casters,
                                          const ViewPose& view);
    void DrawDynamic(const DynamicDraw& draw);
    static void SortNearestFirst(std::vector<DynamicDraw>& draws, Vector3 eye);
    void UploadFacades();
    PropRenderer::FrameLight PropLight() const;

    ShaderProgram m_program;
    int m_uViewProjection = -1, m_uModel = -1, m_uNormalMatrix = -1, m_uTint = -1, m_uUnlit = -1;
    int m_uLightDirection = -1, m_uEye = -1, m_uSky = -1, m_uFog = -1, m_uShadowMatrix = -1,
        m_uSkyAmbient = -1;
    ShaderProgram m_shadowProgram;
    int m_uShadowViewProjection = -1, m_uShadowModel = -1;
    ShadowMap m_shadowMap;
    ShadowFrame m_shadowFrame;
    // Where the sun's map is centred this frame (the car).
    Vector3 m_shadowFocus;
    bool m_shadowDrawn = false;
    ShadowSchedule m_shadowSchedule;
    bool m_shadowRedraw = false;
    SkyPainter m_sky;
    EdgeSmoothing m_edges;
    ParticleRenderer m_particles;
    const ParticleField* m_particleField = nullptr;
    PropRenderer m_props;
    unsigned m_facades = 0;
    RenderQuality m_quality = RenderQuality::Preset(RenderQuality::Level::Medium);

    StaticGeometry m_static;
    unsigned m_staticArray = 0, m_staticVertices = 0, m_staticIndices = 0;
    bool m_staticBuilt = false, m_staticUploadPending = false;

    // This frame, as Prepare left it for Submit.
    ViewPose m_view;
    Matrix4 m_viewProjection;
    float m_aspect = 1;
    int m_width = 0, m_height = 0;
    std::vector<const DynamicDraw*> m_visibleOpaque, m_visibleTransparent, m_shadowCasters;
    std::vector<const StaticGeometry::Tile*> m_shadowCasterTiles;
    bool m_shadowWanted = false;

    std::unordered_map<const Mesh*, GpuMesh> m_meshes;
    std::vector<RenderVertex> m_uploadScratch;
    std::vector<DynamicDraw> m_opaque, m_transparent;
    std::vector<ParticleRenderer::Puff> m_puffs;
    struct VisibleTile {
        float distanceSquared;
        const StaticGeometry::Tile* tile;
    };
    std::vector<VisibleTile> m_visibleTiles;
    long long m_frame = 0;
    Stats m_stats;
};

} // namespace kerbside
