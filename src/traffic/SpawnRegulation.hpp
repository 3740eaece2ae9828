#pragma once

#include <vector>

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class TrafficSpawner;

// Settings kept beside the spawn manager for regulating spawned vehicles; it does nothing in play.
class SpawnRegulation : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    Ref<SceneObject> player;
    Ref<TrafficSpawner> spawnmanager;
    std::vector<Vector3> AI_Stored_pos;

    void Start() override;
    void Update() override;
};

} // namespace kerbside
