#pragma once

#include <string>
#include <vector>

#include "car/SurfaceTable.hpp"
#include "core/Ref.hpp"
#include "core/Template.hpp"

namespace kerbside {

class SceneObject;
class WheelCollider;

// The table of ground surfaces: for each, the tag its ground objects carry, the friction curves
// its wheels get, its particles and its sound. It is a stored asset, loaded once from the
// resource "Surfaces/SurfacePreset" by the car's surface system and shared by every car.
class SurfacePresetTable : public SurfaceTable {
  public:
    class AddSurface {
      public:
        class ForwardSlip {
          public:
            float asymptoteslip = 0;
            float asymptotevalue = 0;
            float extremumslip = 0;
            float extremumvalue = 0;
            float Stiffness = 0;
            // The wheels the curves are for: these, or those tagged PhysicsWheelTagName, or all.
            std::vector<Ref<WheelCollider>> physicswheel;
            std::vector<Ref<SceneObject>> WheelObject;
            std::string PhysicsWheelTagName;
        };
        class SideSlip {
          public:
            float asymptoteslip = 0;
            float asymptotevalue = 0;
            float extremumslip = 0;
            float extremumvalue = 0;
            float Stiffness = 0;
        };

        std::string SurfaceName = "NewSurfacePreset";
        bool usewheelfrictincurve = false;
        Ref<SceneObject> ActiveTerrain;
        std::string TerrainName;
        // A texture layer of a terrain (the game's ground has no terrains; surfaces go by tag).
        bool IsTerrain = true;
        Template ParticleTemplate;
        Ref<SceneObject> Particles;
        bool EmitParticle = false;
        int TerrainTextureIndex = 0;
        std::string TagName;
        std::string clip;
        ForwardSlip forwardslip;
        SideSlip sideslip;
    };

    class GrougSurfaces {
      public:
        int currentsurface = 0; // nothing reads it
    };

    int surfaceindex = 1;
    std::vector<AddSurface> addsurface;
    std::vector<bool> m_surafaceFoldout;
    std::vector<bool> physicswheelpreset;

    // Names surface i "NewSurfacePreset" followed by i. An index outside the list is reported in
    // the debug log and changes nothing.
    void SetDefualts(int i);

    std::vector<GroundSurface> GroundSurfaces() const override;
};

} // namespace kerbside
