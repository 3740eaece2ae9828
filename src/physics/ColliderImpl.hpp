#pragma once

#include <cstdint>
#include <memory>

#include "core/Mesh.hpp"
#include "core/Quaternion.hpp"
#include "core/Vector3.hpp"
#include "physics/Collider.hpp"
#include "physics/CollisionOwner.hpp"
#include "physics/Rigidbody.hpp"

#include <btBulletCollisionCommon.h>

namespace kerbside {

class PhysicsWorld;

// The physics side of a collider: its Bullet shape and, unless it is part of a body's compound,
// its own collision object. The world decides its role each step from the collider's fields,
// its object's hierarchy and the nearest body up the parent chain.
struct Collider::Impl {
    enum class Kind { Unknown, Box, Sphere, Mesh };
    enum class Role { Out, Static, StaticTrigger, BodyPart, BodyTrigger };

    // What a shape is built from; a new shape is built whenever this changes.
    struct ShapeSource {
        Kind kind = Kind::Unknown;
        Vector3 size;
        float radius = 0;
        const Mesh* mesh = nullptr;
        bool convex = false;
        bool trigger = false; // a trigger's box keeps sharp corners: it pushes nothing
        Vector3 scale = Vector3::one();
        bool operator==(const ShapeSource&) const = default;
    };

    explicit Impl(Collider& owner);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Box, sphere or mesh: known once the collider is fully made.
    void DetectKind();
    // Enabled, shown, not being destroyed and with something to collide with.
    bool WantsToTakePart() const;
    bool TakesPart() const { return role != Role::Out; }
    bool IsTriggerRole() const { return role == Role::StaticTrigger || role == Role::BodyTrigger; }
    static bool IsBodyRole(Role r) { return r == Role::BodyPart || r == Role::BodyTrigger; }

    // The source as the collider's fields say now. Moving bodies take convex hulls of meshes.
    ShapeSource CurrentSource(bool onBody, Vector3 scale) const;
    // True when a field other than the scale no longer matches the built shape.
    bool FieldsChanged() const;
    // Builds the shape; false (and no shape) when the source cannot make one.
    bool BuildShape(const ShapeSource& source);

    // World pose of the shape, from the transform: the object's pose moved by `center`.
    btTransform WorldPoseFromTransform() const;
    // Makes (or re-flags) the standalone collision object for a static or trigger role.
    btCollisionObject& PrepareObject(Role forRole);

    Collider& collider;
    PhysicsWorld* world = nullptr;
    std::uint32_t serial = 0;
    std::size_t registryIndex = 0;
    Kind kind = Kind::Unknown;
    Role role = Role::Out;
    Rigidbody::Impl* body = nullptr; // while a part or a trigger of a body
    int childIndex = -1;             // in the body's compound, while a part
    btTransform poseInBody = btTransform::getIdentity();
    CollisionOwner owner;

    ShapeSource built;
    Vector3 builtCenter;
    std::uint64_t seenVersion = 0;
    std::uint64_t seenBodiesEpoch = 0;
    std::uint64_t seenHierarchy = 0;
    bool dirty = false; // on the world's list of colliders to sync at the next step
    // The shape's bounds at the pose the broadphase last had them from (standalone objects):
    // a standing collider that turns without changing them (a spinning sphere) is not filed
    // again, so the broadphase keeps it among the things that stand still.
    bool boundsFiled = false;
    btVector3 filedMin{0, 0, 0};
    btVector3 filedMax{0, 0, 0};

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::shared_ptr<const Mesh> meshKeptAlive;
    std::unique_ptr<btCollisionObject> object;

  private:
    bool MeshIsUsable(const Mesh* mesh) const;
    // Meshes are shared and never change: each one is checked once.
    mutable const Mesh* m_checkedMesh = nullptr;
    mutable bool m_checkedMeshUsable = false;
};

} // namespace kerbside
