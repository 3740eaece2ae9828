#pragma once

#include <memory>
#include <vector>

#include "core/Color.hpp"
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

class WheelCollider;
struct Mesh;

// Dark streaks on the road behind wheels that slip: while a wheel slides sideways or spins or
// locks past the limits, each stretch of its track becomes a thin quad laid on the ground. The
// quads are a fixed pool, reused oldest first, under one holder object tagged "SkidTrashHolder"
// (which the scene's tidier gathers with the other cars' marks).
class SkidMarks : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    static constexpr const char* kHolderTag = "SkidTrashHolder";

    // The wheels that leave marks; empty: every wheel under this object.
    std::vector<Ref<WheelCollider>> wheels;
    float sidewaysSlipLimit = 0.3f;
    float forwardSlipLimit = 0.5f;
    float markWidth = 0.22f;
    // A stretch is laid once the wheel has rolled this far; a longer jump starts a new streak.
    float segmentLength = 0.3f;
    float maxSegmentLength = 2.5f;
    // Marks float this far over the ground so that the road does not hide them.
    float lift = 0.03f;
    int poolSize = 240;
    // Opaque: overlapping stretches of one streak would show darker bands otherwise.
    Color color = {0.07f, 0.07f, 0.075f, 1};

    // Collects the wheels and lays out the pool, with the settings as the scene left them.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Empty until the first frame.
    SceneObject* holder() const { return m_holder.get(); }
    int marksLaid() const { return m_marksLaid; }
    // Whether a wheel with this contact leaves a mark.
    bool IsSkidding(float forwardSlip, float sidewaysSlip) const;

  private:
    struct Streak {
        bool open = false;
        Vector3 last;
    };

    void BuildPool();
    void TrackWheel(const WheelCollider& wheel, Streak& streak);
    void LayMark(Vector3 from, Vector3 to, Vector3 normal);

    Ref<SceneObject> m_holder;
    std::vector<Ref<SceneObject>> m_marks;
    std::vector<Streak> m_streaks;
    std::shared_ptr<const Mesh> m_mesh;
    size_t m_next = 0;
    int m_marksLaid = 0;
};

} // namespace kerbside
