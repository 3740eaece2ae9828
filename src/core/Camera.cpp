#include "core/Camera.hpp"

#include "core/Engine.hpp"

namespace kerbside {

Camera* Camera::Active() {
    if (!Engine::HasCurrent())
        return nullptr;
    // Asked every frame (and by the street furniture several times a second): it allocates nothing.
    Camera* best = nullptr;
    Engine::Current().ForEachComponent<Camera>([&best](Camera& c) {
        if (c.enabled && (!best || c.depth > best->depth))
            best = &c;
    });
    return best;
}

} // namespace kerbside
