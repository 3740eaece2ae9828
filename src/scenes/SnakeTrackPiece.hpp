#pragma once

#include <memory>

#include "core/Vector3.hpp"

namespace kerbside {

class SceneObject;
struct Mesh;

// One 216 m stretch of the snake track, built onto a root that stands at the stretch's entry edge;
// the stretch runs from there toward negative x. It carries the generation trigger a few metres in
// from its entry, four gates of sticks in a slalom, two speed humps and, in the variants with
// boxes, a crate half in the way between each two gates.
class SnakeTrackPiece {
  public:
    static constexpr float kLength = 216;
    static constexpr float kRoadWidth = 16;
    static constexpr float kWallHeight = 1.1f;
    static constexpr float kWallThickness = 0.5f;
    // The generation trigger stands this far in from the entry edge, so that the stretch behind
    // the car is gone only once the whole car is on the new one.
    static constexpr float kGenerationTriggerInset = 6;
    // Gates: the first one this far in, then one every kGateSpacing metres.
    static constexpr int kGatesPerPiece = 4;
    static constexpr float kFirstGateInset = 30;
    static constexpr float kGateSpacing = 54;
    // The gap between a gate's two sticks and the sticks' size.
    static constexpr float kGateGap = 5;
    static constexpr float kStickThickness = 0.3f;
    static constexpr float kStickHeight = 2.2f;
    // Gate centres stay this far from the road's centre line, and move at most kMaxGateShift
    // sideways from one gate to the next, so that every slalom can be driven at speed.
    static constexpr float kGateLateralLimit = 4.5f;
    static constexpr float kMaxGateShift = 6;
    // A crate stands half-way between two gates, pushed kCrateOffset off the straight line between
    // them: it blocks that line, yet a swerve of a metre or two clears it, at speed.
    static constexpr float kCrateSize = 2;
    static constexpr float kCrateOffset = 1.2f;
    static constexpr float kCrateHeight = 1.6f;
    static constexpr float kHumpHeight = 0.13f;
    static constexpr float kHumpLength = 2.f;
    static constexpr float kHumpInsets[2] = {44, 152};
    // The stretch a run starts on teaches the slalom. Its first gate stands straight ahead of the
    // car and the second nearly so: a car held straight passes both with a metre to spare on
    // either side. The third stands well aside, so that only a nudge of the steering takes it and
    // a car held straight goes by its near stick with most of a metre to spare instead of glancing
    // off it; the fourth leads back toward the middle. Its crates stand well off the line between
    // two gates. The draw of the slalom begins on the stretch after it.
    static constexpr float kStartGateZ[kGatesPerPiece] = {0, 0.5f, 4.5f, 1};
    static constexpr float kStartCrateOffset = 3.2f;

    // What carries over from one stretch to the next: the slalom goes on where it left off.
    struct Plan {
        bool crashBoxes = false;
        float lastGateZ = 0;
        int piecesBuilt = 0;
    };

    // Builds the stretch under `root`. The start stretch has no generation trigger (the car starts
    // past its entry), no crate before its first gate, where the car stands, and the fixed gentle
    // slalom above.
    static void Build(SceneObject& root, Plan& plan, bool isStartPiece);

    // Where across the road the crate stands between a gate at `fromZ` and the next at `toZ`,
    // `offset` off the straight line between them.
    static float CrateZ(float fromZ, float toZ, float offset = kCrateOffset);

    // Local x of gate `index` (0..3) of a stretch.
    static float GateX(int index) { return -(kFirstGateInset + index * kGateSpacing); }

  private:
    struct Meshes;
    static const Meshes& SharedMeshes();
    static float DrawGateZ(float previousZ);
    // The road and, beyond its barriers, the scenery variant given.
    static void BuildRoad(SceneObject& root, int scenery);
    static void BuildWalls(SceneObject& root);
    static void BuildHumps(SceneObject& root);
    static void BuildGenerationTrigger(SceneObject& root);
    static void BuildGate(SceneObject& root, Vector3 localPosition);
    static void BuildCrate(SceneObject& root, Vector3 localPosition);
    static SceneObject& AddPart(SceneObject& parent, const char* name, Vector3 localPosition,
                                const std::shared_ptr<const Mesh>& mesh, bool isStatic);
};

} // namespace kerbside
