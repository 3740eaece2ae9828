/*
 * Turns the wheels' ground contacts into quads taken from a ring of pooled objects. Start prepares
 * the wheels, their streaks and the pool before Update can pair wheels[i] with m_streaks[i].
 * TrackWheel remembers the last point of each wheel and calls LayMark, which moves the next quad
 * into place. The holder is created without a parent, so OnDestroy destroys it explicitly.
 */
#include "car/SkidMarks.hpp"

#include <algorithm>
#include <cmath>

#include "core/Engine.hpp"
#include "core/MeshFactory.hpp"
#include "core/MeshRenderer.hpp"
#include "core/Quaternion.hpp"
#include "physics/WheelCollider.hpp"

namespace kerbside {

void SkidMarks::Start() {
    if (wheels.empty())
        for (WheelCollider* wheel : gameObject().GetComponentsInChildren<WheelCollider>(true))
            wheels.emplace_back(wheel);
    // The wheel list must not grow after this, since Update uses its positions to index m_streaks.
    m_streaks.assign(wheels.size(), Streak{});
    BuildPool();
}

void SkidMarks::BuildPool() {
    Engine& engine = gameObject().engine();
    SceneObject& holder = engine.CreateObject(gameObject().name + "SkidMarks");
    holder.tag = kHolderTag;
    m_holder = holder;
    m_mesh = std::make_shared<const Mesh>(MeshFactory::Quad(1, 1, Color::White()));
    m_marks.clear();
    for (int i = 0; i < std::max(1, poolSize); ++i) {
        SceneObject& mark = engine.CreateObject("SkidMark", &holder.transform());
        mark.AddComponent<MeshRenderer>(m_mesh).tint = color;
        mark.SetActive(false);
        m_marks.emplace_back(mark);
    }
}

bool SkidMarks::IsSkidding(float forwardSlip, float sidewaysSlip) const {
    return std::fabs(sidewaysSlip) > sidewaysSlipLimit || std::fabs(forwardSlip) > forwardSlipLimit;
}

void SkidMarks::Update() {
    for (size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i])
            TrackWheel(*wheels[i], m_streaks[i]);
}

void SkidMarks::TrackWheel(const WheelCollider& wheel, Streak& streak) {
    WheelHit hit;
    if (!wheel.GetGroundHit(hit) || !IsSkidding(hit.forwardSlip, hit.sidewaysSlip)) {
        // Closing the streak keeps the next skid from being joined to this one by a quad across
        // the gap.
        streak.open = false;
        return;
    }
    Vector3 point = hit.point + hit.normal * lift;
    if (!streak.open) {
        streak = {true, point};
        return;
    }
    float travelled = Vector3::Distance(point, streak.last);
    // With the defaults, a step of 3 m only moves the last point, 0.2 m leaves it alone so that
    // short steps add up, and 0.5 m lays a quad.
    if (travelled > maxSegmentLength) {
        streak.last = point;
        return;
    }
    if (travelled < segmentLength)
        return;
    LayMark(streak.last, point, hit.normal);
    streak.last = point;
}

void SkidMarks::LayMark(Vector3 from, Vector3 to, Vector3 normal) {
    if (m_marks.empty())
        return;
    Ref<SceneObject>& mark = m_marks[m_next];
    // Moves on even if this slot's object is gone, so a lost mark does not block the ring.
    m_next = (m_next + 1) % m_marks.size();
    if (!mark)
        return;
    Vector3 along = to - from;
    Transform& at = mark->transform();
    at.SetPosition((from + to) * 0.5f);
    // The quad's z axis follows the track and its y axis the normal, hence width in x and length
    // in z below.
    at.SetRotation(Quaternion::LookRotation(Vector3::ProjectOnPlane(along, normal), normal));
    // A hair longer than the stretch, so that the quads of one streak join up.
    at.SetLocalScale({markWidth, 1, along.magnitude() + markWidth * 0.25f});
    mark->SetActive(true);
    ++m_marksLaid;
}

void SkidMarks::OnDestroy() {
    if (m_holder)
        Object::Destroy(m_holder.get());
}

} // namespace kerbside
