#include "core/Camera.hpp"

#include "core/Engine.hpp"

namespace kerbside {

Camera* Camera::Active() {
    if (!Engine::HasCurrent())
        return nullptr;
    Camera* best = nullptr;
    for (Camera* c : Engine::Current().FindComponents<Camera>())
        if (c->enabled && (!best || c->depth > best->depth))
            best = c;
    return best;
}

} // namespace kerbside
