#pragma once

#include <utility>
#include <vector>

#include "core/Color.hpp"
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/SceneObject.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

// A closed loop of points (the active objects below it), drawn as lines in the editing overlay.
class PointLoop : public Component {
  public:
    Color linecolor{0, 0, 0, 0};
    std::vector<Ref<SceneObject>> nodes;

    // The overlay: rebuilds `nodes` and returns the lines it draws, each from a point's
    // predecessor to the point (the first point's predecessor is the last, or the origin when it
    // is alone).
    std::vector<std::pair<Vector3, Vector3>> RefreshOverlay();
};

} // namespace kerbside
