/*
 * Holds a pose relative to a parent and derives the world pose from the chain of parents. World
 * position and rotation are computed when their known flag is unset and then reused. World setters
 * convert into the parent's space and go through the local setters, which store the value and call
 * Touch. Re-parenting changes both ends of the link, then refreshes the pose and the owner's
 * activity.
 */
#include "core/Transform.hpp"

#include <algorithm>
#include <string>

#include "core/Engine.hpp"
#include "core/Log.hpp"
#include "core/SceneObject.hpp"

namespace kerbside {

void Transform::NoticeMove() {
    PhysicsSystem* physics = m_owner->engine().physics();
    if (!physics)
        return;
    m_moveNoticed = true;
    physics->TransformMoved(*m_owner);
}

void Transform::KnowWorldPosition() const {
    if (m_parent) {
        m_parent->rotation(); // so that a move of the parent reaches this one
        m_worldPosition = m_parent->TransformPoint(m_localPosition);
    } else {
        m_worldPosition = m_localPosition;
    }
    m_worldPositionKnown = true;
}

void Transform::KnowWorldRotation() const {
    m_worldRotation = m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
    m_worldRotationKnown = true;
}

Vector3 Transform::position() const {
    if (!m_worldPositionKnown)
        KnowWorldPosition();
    return m_worldPosition;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    if (!m_worldRotationKnown)
        KnowWorldRotation();
    return m_worldRotation;
}

void Transform::SetRotation(Quaternion world) {
    // World rotation is parent times local, so the parent's inverse goes on the left to recover
    // the local part.
    SetLocalRotation(m_parent ? Quaternion::Inverse(m_parent->rotation()) * world : world);
}

void Transform::SetLocalPosition(Vector3 p) {
    m_localPosition = p;
    Touch();
}

void Transform::SetLocalRotation(Quaternion q) {
    // Normalized on every write, so that repeated turns do not let the length drift away from 1.
    m_localRotation = q.normalized();
    Touch();
}

void Transform::SetLocalScale(Vector3 s) {
    m_localScale = s;
    Touch();
}

// Multiplies the scales axis by axis up the chain and leaves rotations out, so it is only
// approximate when a rotated child hangs below an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    Vector3 s = m_localScale;
    for (Transform* p = m_parent; p; p = p->m_parent)
        s = Vector3::Scale(s, p->m_localScale);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotation, then offset: with scale 2, no rotation and position (3, 0, 0), the
    // point (1, 0, 0) becomes (5, 0, 0).
    Vector3 p = m_localPosition + m_localRotation * Vector3::Scale(local, m_localScale);
    return m_parent ? m_parent->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, starting from the topmost parent.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = m_parent ? m_parent->InverseTransformPoint(world) : world;
    Vector3 unrotated = Quaternion::Inverse(m_localRotation) * (p - m_localPosition);
    // An axis scaled to 0 has no inverse; its coordinate becomes 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {safeDiv(unrotated.x, m_localScale.x), safeDiv(unrotated.y, m_localScale.y),
            safeDiv(unrotated.z, m_localScale.z)};
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // A target closer than about a millionth of a unit gives no usable direction, so the rotation
    // stays as it is.
    if (dir.sqrMagnitude() < 1e-12f)
        return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::RotateBy(Quaternion turn) {
    // Multiplying on the right turns about the object's own axes, not the parent's.
    SetLocalRotation(m_localRotation * turn);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent || parent == this)
        return;
    if (parent && parent->IsBelow(*this)) {
        // A loop in the hierarchy would make every pose walk up forever.
        Log::Line("\"" + gameObject().name + "\" cannot be hung below itself, under \"" +
                  parent->gameObject().name + "\"");
        return;
    }
    // Read before the link changes, while the old parent still defines the world pose.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    ++s_hierarchyVersion;
    if (m_parent)
        m_parent->m_children.push_back(this);
    if (worldPositionStays) {
        // These convert through the new parent, so it must already be set. The local scale is not
        // adjusted.
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    // Needed even when the local pose is kept, since the same local values now mean another world
    // pose.
    Touch();
    // Reads the new parent's activity, so it has to follow the relinking.
    m_owner->RefreshActiveInHierarchy();
}

bool Transform::IsBelow(const Transform& ancestor) const {
    for (const Transform* t = m_parent; t; t = t->m_parent)
        if (t == &ancestor)
            return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return t;
}

// Looks at direct children only and returns the first match in the order they were attached.
Transform* Transform::Find(const std::string& childName) const {
    for (Transform* c : m_children)
        if (c->gameObject().name == childName)
            return c;
    return nullptr;
}

// Adds the counters of this transform and all its ancestors, so a parent's change shows without
// touching its children: 3 + 2 is 5, and 6 once the parent's counter reaches 3.
std::uint64_t Transform::version() const {
    std::uint64_t v = m_version;
    for (Transform* p = m_parent; p; p = p->m_parent)
        v += p->m_version;
    return v;
}

} // namespace kerbside
