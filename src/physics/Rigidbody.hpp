#pragma once

#include "core/Component.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A dynamic body moved by the physics; its object's transform follows it. Colliders on the same
// object and on its children form its shape. Moving the transform by hand teleports the body
// (keeping its velocity). A hidden body leaves the world and comes back, shown, from rest.
// Fields may be changed at any time; they take effect at the next physics step.
class Rigidbody : public Component {
  public:
    float mass = 1;
    // Each step takes away drag × step of the velocity (all of it from drag × step >= 1).
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Car bodies must never fall asleep (a sleeping car ignores its wheels).
    bool neverSleep = true;

    Rigidbody();
    ~Rigidbody() override;

    RigidbodyConstraints constraints() const { return m_constraints; }
    // Freezing all motion holds the body still: its velocities are zeroed, not just masked.
    // Releasing lets it go from rest.
    void SetConstraints(RigidbodyConstraints c);

    // The velocity the body moved with in the last step (a car standing on its springs reads 0).
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const; // radians per second, world axes
    void SetAngularVelocity(Vector3 w);
    Vector3 position() const;
    // Forces act in the next step; impulses and velocity changes at once.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Centre of mass relative to the object, in its rotated frame; the object's origin unless set
    // (set it low for cars).
    Vector3 centerOfMass() const { return m_centerOfMass; }
    void SetCenterOfMass(Vector3 local);
    Vector3 worldCenterOfMass() const;
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void Awake() override;
    void OnDestroy() override;

    // For the physics world only.
    struct Impl;
    Impl* impl() const { return m_impl; }

  private:
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    Vector3 m_centerOfMass;
    Impl* m_impl = nullptr;
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) == static_cast<unsigned>(flag);
}

} // namespace kerbside
