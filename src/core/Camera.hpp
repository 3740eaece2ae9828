#pragma once

#include "core/Color.hpp"
#include "core/Component.hpp"

namespace kerbside {

// A view of the world from its object's pose. The window draws through the enabled, active camera
// with the highest depth.
class Camera : public Component {
  public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1500;
    float depth = 0;
    Color backgroundColor = {0.62f, 0.76f, 0.9f, 1};

    // The camera the window should draw through now, or nullptr.
    static Camera* Active();
};

} // namespace kerbside
