#pragma once

#include <vector>

#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

class SceneObject;

// A plain registry of the snake scene's marked track objects; the scene fills the list.
class TrackMarkList : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    std::vector<Ref<SceneObject>> trackMarks;

    static Ref<TrackMarkList> I;

    void Awake() override;
    void Start() override {}
    void Update() override {}
};

} // namespace kerbside
