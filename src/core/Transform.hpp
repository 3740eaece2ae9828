#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Quaternion.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class SceneObject;

// Position, rotation and scale of a scene object, relative to its parent.
class Transform {
  public:
    explicit Transform(SceneObject& owner) : m_owner(&owner) {}

    SceneObject& gameObject() const { return *m_owner; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }

    Vector3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return m_localRotation; }
    void SetLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 s);
    // Product of the scales up the parent chain (exact for unrotated or uniform scales).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    // Turns the forward axis toward a world point.
    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void Rotate(Vector3 eulerDegrees) { RotateBy(Quaternion::Euler(eulerDegrees)); }
    // Turns by `turn` about the transform's own axes.
    void RotateBy(Quaternion turn);
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

    Transform* parent() const { return m_parent; }
    // Re-parents; the world pose is kept when worldPositionStays is true.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return m_children; }
    Transform* root();
    // Whether `ancestor` is this transform's parent, grandparent and so on.
    bool IsBelow(const Transform& ancestor) const;
    Transform* Find(const std::string& childName) const;

    // Changes whenever this transform or one of its parents moves: the physics uses it to notice
    // objects moved by hand.
    std::uint64_t version() const;
    // The physics has taken note of the last move: the next one is told to it again.
    void AcknowledgeMove() { m_moveNoticed = false; }
    // Changes whenever any transform anywhere is hung under another parent: until it does, what
    // stands above a transform is what stood there before.
    static std::uint64_t HierarchyVersion() { return s_hierarchyVersion; }

  private:
    void Touch() {
        ++m_version;
        ForgetWorldPose();
        if (!m_moveNoticed)
            NoticeMove();
    }
    void NoticeMove();
    // The world position and rotation are worked out on first use after a move and kept until
    // this transform or one above it moves again. A transform keeps either only while its parent
    // keeps its rotation, so forgetting stops at the first transform that has nothing to forget.
    void KnowWorldPosition() const;
    void KnowWorldRotation() const;
    void ForgetWorldPose() {
        if (!m_worldPositionKnown && !m_worldRotationKnown)
            return;
        m_worldPositionKnown = m_worldRotationKnown = false;
        for (Transform* child : m_children)
            child->ForgetWorldPose();
    }

    SceneObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition;
    Quaternion m_localRotation;
    Vector3 m_localScale = Vector3::one();
    std::uint64_t m_version = 0;
    static inline std::uint64_t s_hierarchyVersion = 0;
    bool m_moveNoticed = false; // told to the physics and not yet acknowledged
    mutable bool m_worldPositionKnown = false;
    mutable bool m_worldRotationKnown = false;
    mutable Vector3 m_worldPosition;
    mutable Quaternion m_worldRotation;
};

} // namespace kerbside
