// Must not build: the class overrides Update but does not name it among its frame hooks, so the
// engine would never call it.
#include "core/Component.hpp"

namespace kerbside {

class ForgetsItsHook : public Component {
  public:
    void Update() override {}
};

void Add(SceneObject& object) {
    object.AddComponent<ForgetsItsHook>();
}

} // namespace kerbside
