#pragma once

#include <array>

#include "core/Vector3.hpp"
#include "hub/SceneNumbers.hpp"
#include "snake/GameOver.hpp"

namespace kerbside {

class Engine;

// Builds the five snake scenes, 3 to 7, one per reward member in its order. They share the
// endless track and differ in how much the car's suspension can travel and in crates on the
// track: the harder a variant drives, the more each point pays.
class SnakeSceneBuilder {
  public:
    static constexpr int kFirstSceneIndex = SceneNumbers::kFirstSnake;
    static constexpr int kVariantCount = SceneNumbers::kSnakeCount;
    static constexpr int kMenuSceneIndex = SceneNumbers::kMenu;

    struct Variant {
        GameOver::Reward reward;
        // Travel of the car's wheels, metres: the normal car soaks up the humps, the small and very
        // small ones bounce over them and can be thrown off line.
        float suspensionDistance;
        bool crashBoxes;
        // Ids of the variant's name and of one line for the menu: what makes it what it is.
        const char* title;
        const char* description;
    };
    static const std::array<Variant, kVariantCount>& Variants();
    // The variant of scene 3..7 (indices outside that range give the first one).
    static const Variant& VariantOfScene(int sceneIndex);

    // Where the run starts: the three starting stretches stand one after the other from the
    // origin toward negative x; the template stands where the last of them does, so that the
    // first generated stretch follows on directly.
    static Vector3 StartPiecePosition(int slot) { return {-216.f * slot, 0, 0}; }
    static Vector3 TemplatePosition() { return StartPiecePosition(2); }
    // The car waits 11 m before the first gate: held at full throttle from the go, it takes the
    // first stick about two seconds later.
    static constexpr Vector3 kCarStart = {-19, 0, 0};
    static constexpr float kCarHeading = -90; // facing negative x, along the track
    static constexpr float kStartLinesX = -24;
    static constexpr float kTriggerLineX = -27;
    static constexpr float kBackTriggerLineX = -11;

    static void Build(Engine& engine, int sceneIndex);
    // Registers scenes 3..7.
    static void RegisterSnakeScenes();
};

} // namespace kerbside
