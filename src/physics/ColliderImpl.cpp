/*
 * Turns a collider's fields into a Bullet shape and, for standalone roles, a collision object.
 * CurrentSource takes a snapshot of the fields the shape depends on, and BuildShape makes the
 * shape from it and keeps the snapshot in `built`, which FieldsChanged later compares with the
 * present fields. PrepareObject hands over whatever shape is held, so BuildShape has to succeed
 * first.
 */
#include "physics/ColliderImpl.hpp"

#include <algorithm>
#include <cmath>

#include "core/SceneObject.hpp"
#include "physics/BoxCollider.hpp"
#include "physics/BulletConvert.hpp"
#include "physics/MeshCollider.hpp"
#include "physics/SphereCollider.hpp"

#include <BulletCollision/CollisionShapes/btShapeHull.h>

namespace kerbside {
namespace {

// Lower limit for half extents and radii, so a zero size or scale still gives a shape with some
// volume.
constexpr float kSmallestExtent = 0.001f;
constexpr float kBoxMargin = 0.04f;
constexpr float kTriggerBoxMargin = 0.001f;
constexpr float kHullMargin = 0.01f;

Collider::Impl::Kind KindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c))
        return Collider::Impl::Kind::Box;
    if (dynamic_cast<const SphereCollider*>(&c))
        return Collider::Impl::Kind::Sphere;
    if (dynamic_cast<const MeshCollider*>(&c))
        return Collider::Impl::Kind::Mesh;
    return Collider::Impl::Kind::Unknown;
}

// Accepts only whole triangles whose indices all lie within the vertices, since a bad index would
// make Bullet read past the array. A mesh without vertices fails too, as no index is below 0.
bool IndicesAreSound(const Mesh& mesh) {
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0)
        return false;
    size_t n = mesh.vertices.size();
    return std::all_of(mesh.indices.begin(), mesh.indices.end(), [n](std::uint32_t i) { return i < n; });
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

std::unique_ptr<btCollisionShape> MakeBox(Vector3 size, Vector3 scale, bool trigger) {
    // A negative scale gives the same box as a positive one: size 2 with scale -3 has half extent
    // 3.
    Vector3 half = Abs(Vector3::Scale(size, scale)) * 0.5f;
    half = {std::max(half.x, kSmallestExtent), std::max(half.y, kSmallestExtent),
            std::max(half.z, kSmallestExtent)};
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // The margin lies inside the box and rounds its edges: solids keep Bullet's margin for steady
    // contacts (as much as a thin box can hold), triggers almost none, so that they report the
    // exact box.
    float smallest = std::min({half.x, half.y, half.z});
    // The cap is a quarter of the thinnest half extent: a solid box 0.04 thick has half extent
    // 0.02, so its margin is 0.005 rather than 0.04.
    box->setMargin(std::min(trigger ? kTriggerBoxMargin : kBoxMargin, smallest * 0.25f));
    return box;
}

std::unique_ptr<btCollisionShape> MakeSphere(float radius, Vector3 scale) {
    Vector3 s = Abs(scale);
    // A sphere cannot be stretched, so the largest axis of the scale decides: radius 0.5 with
    // scale (1, -4, 2) gives 2.
    float r = std::fabs(radius) * std::max({s.x, s.y, s.z});
    return std::make_unique<btSphereShape>(std::max(r, kSmallestExtent));
}

std::unique_ptr<btCollisionShape> MakeHull(const Mesh& mesh, Vector3 scale) {
    btConvexHullShape raw;
    for (Vector3 v : mesh.vertices)
        raw.addPoint(ToBullet(Vector3::Scale(v, scale)), false);
    // The points were added without updating the bounds, so these are computed once here, before
    // the hull is taken.
    raw.recalcLocalAabb();
    // Flat-shaded meshes repeat every corner once per face: keep only the hull's own vertices.
    btShapeHull reduced(&raw);
    reduced.buildHull(raw.getMargin());
    auto hull = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < reduced.numVertices(); ++i)
        hull->addPoint(reduced.getVertexPointer()[i], false);
    hull->recalcLocalAabb();
    // Bullet adds this margin outside the hull's points, so a small one keeps the shape close to
    // the mesh.
    hull->setMargin(kHullMargin);
    return hull;
}

} // namespace

Collider::Impl::Impl(Collider& owner) : collider(owner) {
    // The parameter hides the member of the same name, hence `this->`. The link leads from a
    // Bullet object's user pointer back to this Impl.
    this->owner.collider = this;
}

Collider::Impl::~Impl() = default;

void Collider::Impl::DetectKind() {
    // Cannot be settled in the constructor: while Collider's own constructor runs, dynamic_cast
    // does not see the derived type yet.
    if (kind == Kind::Unknown)
        kind = KindOf(collider);
}

bool Collider::Impl::MeshIsUsable(const Mesh* mesh) const {
    if (!mesh)
        return false;
    // The check walks every index, so its result is kept for the last mesh asked about.
    if (mesh != m_checkedMesh) {
        m_checkedMesh = mesh;
        m_checkedMeshUsable = IndicesAreSound(*mesh);
    }
    return m_checkedMeshUsable;
}

bool Collider::Impl::WantsToTakePart() const {
    if (collider.isDestroyPending() || !collider.enabled || !collider.gameObject().activeInHierarchy())
        return false;
    switch (kind) {
    case Kind::Box:
    case Kind::Sphere:
        return true;
    case Kind::Mesh:
        return MeshIsUsable(static_cast<const MeshCollider&>(collider).sharedMesh.value().get());
    default:
        return false;
    }
}

Collider::Impl::ShapeSource Collider::Impl::CurrentSource(bool onBody, Vector3 scale) const {
    ShapeSource s;
    s.kind = kind;
    s.scale = scale;
    s.trigger = collider.isTrigger;
    switch (kind) {
    case Kind::Box:
        s.size = static_cast<const BoxCollider&>(collider).size;
        break;
    case Kind::Sphere:
        s.radius = static_cast<const SphereCollider&>(collider).radius;
        break;
    case Kind::Mesh: {
        auto& m = static_cast<const MeshCollider&>(collider);
        s.mesh = m.sharedMesh.value().get();
        // On a body even a mesh not marked convex becomes a hull, because Bullet's triangle mesh
        // shape is meant for things that do not move.
        s.convex = m.convex || onBody;
        break;
    }
    default:
        break;
    }
    return s;
}

bool Collider::Impl::FieldsChanged() const {
    // The centre is not part of ShapeSource, so it is compared separately. Passing the built scale
    // back in keeps scale out of the comparison.
    return !(collider.center == builtCenter) || !(CurrentSource(IsBodyRole(role), built.scale) == built);
}

bool Collider::Impl::BuildShape(const ShapeSource& source) {
    // The order matters: the shape points to the triangle array, and the array reads the mesh's
    // memory, so each goes before what it depends on.
    shape.reset();
    meshInterface.reset();
    meshKeptAlive.reset();
    // Recorded even if the build fails, so FieldsChanged does not keep reporting the same unusable
    // source.
    built = source;
    switch (source.kind) {
    case Kind::Box:
        shape = MakeBox(source.size, source.scale, source.trigger);
        break;
    case Kind::Sphere:
        shape = MakeSphere(source.radius, source.scale);
        break;
    case Kind::Mesh: {
        meshKeptAlive = static_cast<const MeshCollider&>(collider).sharedMesh;
        if (!MeshIsUsable(meshKeptAlive.get()))
            break;
        const Mesh& mesh = *meshKeptAlive;
        if (source.convex) {
            shape = MakeHull(mesh, source.scale);
            break;
        }
        // The triangle array reads the mesh in place; the mesh is kept alive with the shape.
        meshInterface = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh.triangleCount()),
            reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh.indices.data())),
            static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(mesh.vertices.size()),
            const_cast<btScalar*>(&mesh.vertices.front().x), static_cast<int>(sizeof(Vector3)));
        // The vertices are read unscaled, so the array carries the scale. It is set before the
        // shape builds its tree over the scaled triangles.
        meshInterface->setScaling(ToBullet(source.scale));
        shape = std::make_unique<btBvhTriangleMeshShape>(meshInterface.get(), true, true);
        break;
    }
    default:
        break;
    }
    builtCenter = collider.center;
    // An existing object still points to the previous shape and needs the new one at once.
    if (object && shape)
        object->setCollisionShape(shape.get());
    return shape != nullptr;
}

btTransform Collider::Impl::WorldPoseFromTransform() const {
    const Transform& t = collider.transform();
    return ToBullet(t.TransformPoint(collider.center), t.rotation());
}

btCollisionObject& Collider::Impl::PrepareObject(Role forRole) {
    if (!object)
        object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape.get());
    object->setUserPointer(&owner);
    int flags = forRole == Role::BodyTrigger ? btCollisionObject::CF_KINEMATIC_OBJECT
                                             : btCollisionObject::CF_STATIC_OBJECT;
    bool trigger = forRole == Role::StaticTrigger || forRole == Role::BodyTrigger;
    // Bullet still finds contacts for such an object, which is how overlaps are noticed, but the
    // solver does not push anything because of them.
    if (trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setFriction(collider.friction);
    object->setRestitution(collider.bounciness);
    // Standing things are not looked at again until they move; a body's trigger moves every step.
    object->forceActivationState(forRole == Role::BodyTrigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Keeps the owner record in line with the role; this object holds a single shape, not a body's
    // compound.
    owner.isTrigger = trigger;
    owner.isCompound = false;
    return *object;
}

} // namespace kerbside
