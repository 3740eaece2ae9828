#pragma once

#include "app/ghost/GhostPath.hpp"
#include "app/ghost/GhostRecorder.hpp"
#include "core/Ref.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kerbside {

class SnakeRun;
class Engine;
class SceneObject;

// Races the player against their best run of the snake variant they play: when a snake scene
// comes up its kept ghost (GhostFile) is read, and a see-through car drives that run's path from
// the moment the car is let go, on the game's own clock (a pause holds it). Meanwhile the car's
// own path is recorded; when the run ends with a higher score than the ghost's (or there was no
// ghost) it becomes the new ghost. A run left before its end keeps nothing. The ghost is drawn
// only; it takes no part in the simulation.
class GhostRace {
  public:
    // `storeFile` is the settings store the ghosts are kept beside; an empty one (a replay, which
    // never saves) neither reads nor keeps any. While `storeSaves` says the store saves nothing
    // (another game holds it) the ghost is raced but no run replaces it.
    explicit GhostRace(
        std::filesystem::path storeFile, std::function<bool()> storeSaves = [] { return true; });
    ~GhostRace();
    GhostRace(const GhostRace&) = delete;
    GhostRace& operator=(const GhostRace&) = delete;

    // After every frame of the engine.
    void AfterFrame(Engine& engine);

    // Seconds the car is behind the ghost (negative: ahead), while both are on their way.
    std::optional<double> gap() const { return m_gap; }
    // What the HUD shows of it; empty when there is nothing to show.
    std::string GapText() const;
    SceneObject* ghostCar() const { return m_ghostCar.get(); }
    const std::optional<GhostPath>& best() const { return m_best; }

  private:
    void StartScene(Engine& engine);
    void Finish(int score);
    GhostPath::Pose CarPose() const;
    double SinceRelease() const;
    void PlaceGhost();
    void MeasureGap(const GhostPath::Pose& car);

    std::filesystem::path m_storeFile;
    std::function<bool()> m_storeSaves;
    int m_sink = 0;
    Ref<SnakeRun> m_run;
    int m_scene = -1;
    std::optional<GhostPath> m_best;
    Ref<SceneObject> m_ghostCar;
    GhostRecorder m_recorder;
    std::optional<double> m_releasedAt;
    bool m_releasePending = false;
    std::optional<int> m_endedWithScore;
    std::optional<double> m_gap;
    std::size_t m_gapHint = 0;
};

} // namespace kerbside
