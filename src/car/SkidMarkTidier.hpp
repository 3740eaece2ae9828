#pragma once

#include <vector>

#include "core/Component.hpp"
#include "core/Ref.hpp"

namespace kerbside {

// Keeps the scene tidy: every frame it hangs all skid-mark holders (objects tagged
// "SkidTrashHolder") under its own object.
class SkidMarkTidier : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    void Update() override { ManageSkid(); }

    void ManageSkid();
    const std::vector<Ref<SceneObject>>& gathered() const { return skidinscene; }

  private:
    std::vector<Ref<SceneObject>> skidinscene;
};

} // namespace kerbside
