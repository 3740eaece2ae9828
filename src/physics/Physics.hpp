#pragma once

#include "core/Vector3.hpp"

namespace kerbside {

class Collider;
class Engine;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

// The physics of the running engine: layers, gravity, ray casts. Layers and gravity belong to the
// installed world (a fresh one collides everything, with 9.81 m/s² of gravity) and last across
// scene loads.
class Physics {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr unsigned kAllLayers = 0xffffffffu;

    // Installs a fresh physics world in the engine (every game engine has one).
    static void Install(Engine& engine);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static Vector3 gravity();
    static void SetGravity(Vector3 g);
    // The nearest solid (non-trigger) collider along the ray, as the last step placed it; colliders
    // hidden or disabled since then are passed by. A ray starting inside a box or sphere misses it.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = 1e6f,
                        unsigned layerMask = kAllLayers);
    // The same, passing everything that moves with a rigid body: the nearest building, wall,
    // ground or other fixed scenery (a camera looks past the cars).
    static bool RaycastScenery(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = 1e6f);
};

} // namespace kerbside
