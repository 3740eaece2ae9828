#pragma once

#include <vector>

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class TrafficSpawner;

// Watches how lively the streets round the player are: the longest stretch of time in which no
// traffic car drove through any junction near the player's car. Time with no junction near (out on
// a long street) is not counted.
class JunctionPassWatch : public Component {
  public:
    // Junctions nearer the player's car than this count as near.
    static constexpr float kNearPlayer = 100;
    // A car this close to a junction's centre and moving is passing through it.
    static constexpr float kJunctionReach = 8;
    static constexpr float kMovingSpeed = 3.6f; // in the traffic's speed unit, about 1 m/s

    std::vector<Vector3> junctions;
    Ref<TrafficSpawner> spawnManager;

    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;

    void Start() override;
    void Update() override;

    // One frame's look: true when some junction was near the given player position.
    bool Watch(Vector3 player, float seconds);
    double quietSeconds() const { return m_quietSeconds; }

  private:
    bool CarPassing(Vector3 junction) const;

    Ref<SceneObject> m_player;
    std::vector<int> m_near; // junctions near the player at the last look
    double m_quietSeconds = 0;
};

} // namespace kerbside
