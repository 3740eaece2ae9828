// Must not build: the class names a frame hook it does not override.
#include "core/Component.hpp"

namespace kerbside {

class ClaimsAHook : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kLateUpdate;
    void Update() override {}
};

void Add(SceneObject& object) {
    object.AddComponent<ClaimsAHook>();
}

} // namespace kerbside
