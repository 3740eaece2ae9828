#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"

namespace kerbside {

class Collider;

// A spawn point on a road, with a trigger volume. It may be used while nothing is inside its
// volume and the player is at least `m_DistApartFromPlayer` away; a vehicle placed here drives to
// `TargetNode` first.
class TrafficSpawnPoint : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kFixedUpdate;
    bool CanSpawn = true;
    float distanceapart = 20;
    float m_DistApartFromPlayer = 50;
    float m_SpawnAngle = 50;
    float LineOfSight = 200;
    bool findplayer = true;
    Ref<SceneObject> playertransform;
    Ref<SceneObject> obj;
    bool add = false;
    bool remove = false;
    bool done = false;
    Ref<SceneObject> temptrans;
    bool greater = false;
    Ref<SceneObject> TargetNode;

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // Whether the point would suit a spawn now as the player sees it: outside the blocked radius,
    // within the line of sight and outside the view cone of `m_SpawnAngle`. Nothing in the game
    // calls these; the spawn cycle uses `CanSpawn` alone.
    bool spawnme() const;
    bool CallSpawn() const { return CanSpawn && spawnme(); }

    // The editing overlay: the remove command clears the first node.
    void OnDrawGizmos();
};

} // namespace kerbside
