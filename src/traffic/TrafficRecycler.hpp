#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"

namespace kerbside {

class TrafficSpawner;

// Keeps the pool's cars where the player drives: a car in play far from the player's car and
// outside the view ahead of it goes back to the pool, so the spawn ticks show it again on a street
// near the player. One car is looked at a frame, in turn.
class TrafficRecycler : public Component {
  public:
    Ref<TrafficSpawner> spawnManager;
    // Farther than this from the player's car and not ahead of it, a car leaves play.
    float recycleDistance = 170;
    // Ahead of the player's car: within this many degrees of its heading.
    float aheadHalfAngle = 50;
    // Farther than this a car leaves play even ahead.
    float recycleAheadDistance = 260;

    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;

    void Start() override;
    void Update() override;

    // Whether a car at `vehicle` would leave play with the player's car at `player` facing `facing`.
    bool WouldRecycle(Vector3 vehicle, Vector3 player, Vector3 facing) const;

  private:
    Ref<SceneObject> m_player;
    size_t m_next = 0;
};

} // namespace kerbside
