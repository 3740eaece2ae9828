#include "scenes/PedestrianCrowd.hpp"

#include "core/Camera.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"
#include "scenes/CityLayout.hpp"
#include "scenes/CrossingPlan.hpp"
#include "scenes/LayoutDraws.hpp"
#include "scenes/StreetPropPlan.hpp"
#include "traffic/JunctionController.hpp"

#include <cmath>
#include <utility>

namespace kerbside {
namespace {

constexpr float kStrideMetres = 1.4f; // one swing of both legs
constexpr float kTwoPi = 6.2831853f;
constexpr int kLooks = 8;

} // namespace

void PedestrianCrowd::Populate(const CityLayout& layout) {
    m_pavements.clear();
    m_walkers.clear();
    for (const CityLayout::Segment& segment : layout.Segments()) {
        const CityLayout::Street& street = layout.Streets()[static_cast<size_t>(segment.street)];
        Vector3 a = layout.Junctions()[static_cast<size_t>(segment.from)].position;
        Vector3 b = layout.Junctions()[static_cast<size_t>(segment.to)].position;
        Vector3 dir = (b - a).normalized();
        float length = Vector3::Distance(a, b) - segment.clearFrom - segment.clearTo;
        if (length < 1)
            continue;
        for (float side : {1.f, -1.f}) {
            Pavement p;
            p.along = dir;
            p.outward = CityLayout::RightOf(dir) * side;
            p.kerbStart = a + dir * segment.clearFrom + p.outward * street.HalfWidth();
            p.kerbStart.y = layout.KerbHeight();
            p.length = length;
            // A dead end's pavement ends at the street's end, with no corner to turn.
            p.startJunction = segment.clearFrom > 0 ? segment.from : -1;
            p.endJunction = segment.clearTo > 0 ? segment.to : -1;
            m_pavements.push_back(p);
        }
    }
    Link(layout);

    const float nearKerb = StreetPropPlan::WalkwayNear(layout), farKerb = StreetPropPlan::WalkwayFar(layout);
    for (size_t i = 0; i < m_pavements.size(); ++i) {
        LayoutDraws draw(i + 1, 977);
        int count = static_cast<int>(m_pavements[i].length / kMetresPerWalker + draw.Next());
        for (int k = 0; k < count; ++k) {
            Walker w;
            w.pavement = static_cast<int>(i);
            w.forward = draw.Next() < 0.5f;
            w.along = draw.Next() * m_pavements[i].length;
            // A body's half width inside the strip on either side.
            w.fromKerb = nearKerb + 0.25f + (farKerb - nearKerb - 0.5f) * draw.Next();
            w.speed = 1.0f + 0.6f * draw.Next();
            w.phase = draw.Next() * kTwoPi;
            w.look = static_cast<std::uint8_t>(draw.Below(kLooks));
            // Between the corners, where the walk is the pavement's alone.
            float first = TurnPoint(w.pavement, false, w.fromKerb),
                  last = TurnPoint(w.pavement, true, w.fromKerb);
            w.along = first + (last - first) * (w.along / std::fmax(m_pavements[i].length, 1e-3f));
            m_walkers.push_back(w);
        }
    }
}

void PedestrianCrowd::AddCrossers(const CityLayout& layout, const std::vector<SignalledJunction>& junctions) {
    int n = 0;
    for (const CrossingPlan::Crossing& crossing : CrossingPlan::Of(layout)) {
        const SignalledJunction* lit = nullptr;
        for (const SignalledJunction& j : junctions)
            if (j.junction == crossing.junction && j.signal)
                lit = &j;
        if (!lit)
            continue;
        Walker w;
        w.crossing = static_cast<int>(m_crossingSignals.size());
        m_crossingSignals.push_back(lit->signal);
        // Half of them start from each kerb, a little apart along the stripes.
        const Vector3 shift = crossing.inward * (n % 3 - 1) * 0.7f;
        const bool fromA = n % 2 == 0;
        w.cornerFrom = (fromA ? crossing.SideA() : crossing.SideB()) + shift;
        w.cornerTo = (fromA ? crossing.SideB() : crossing.SideA()) + shift;
        w.cornerFrom.y = w.cornerTo.y = layout.KerbHeight();
        w.cornerSpan = Vector3::Distance(w.cornerFrom, w.cornerTo);
        w.cornering = true;
        w.waiting = true;
        w.speed = 1.35f;
        w.look = static_cast<std::uint8_t>((crossing.junction * 3 + n) % kLooks);
        m_walkers.push_back(w);
        ++n;
    }
}

void PedestrianCrowd::Link(const CityLayout&) {
    for (size_t i = 0; i < m_pavements.size(); ++i) {
        m_pavements[i].nextAtEnd = FindTurn(static_cast<int>(i), true);
        m_pavements[i].nextAtStart = FindTurn(static_cast<int>(i), false);
    }
}

// Arriving at a junction walking along `travel` with the road on one side, the pavement round the
// corner belongs to the street that leaves the junction on the walker's outer side (away from
// the road), on its side that faces back the way the walker came.
int PedestrianCrowd::FindTurn(int from, bool atEnd) const {
    const Pavement& p = m_pavements[static_cast<size_t>(from)];
    int junction = atEnd ? p.endJunction : p.startJunction;
    if (junction < 0)
        return -1;
    Vector3 travel = atEnd ? p.along : -p.along;
    for (size_t i = 0; i < m_pavements.size(); ++i) {
        const Pavement& q = m_pavements[i];
        Vector3 away;
        if (q.startJunction == junction)
            away = q.along;
        else if (q.endJunction == junction)
            away = -q.along;
        else
            continue;
        if (static_cast<int>(i) == from)
            continue;
        if (Vector3::Dot(away, p.outward) > 0.7f && Vector3::Dot(q.outward, -travel) > 0.7f)
            return static_cast<int>(i);
    }
    return -1;
}

void PedestrianCrowd::Update() {
    // The camera is looked for once a round of the sleeping groups; the reach leaves room for
    // how far it moves meanwhile.
    if (m_frame % kSleepGroups == 0) {
        const Camera* camera = Camera::Active();
        if (!camera) {
            Advance(Time::deltaTime());
            return;
        }
        m_viewer = camera->transform().position();
    }
    Advance(Time::deltaTime(), m_viewer);
}

void PedestrianCrowd::Advance(float seconds) {
    if (seconds <= 0)
        return;
    for (Walker& w : m_walkers)
        Move(w, seconds);
}

void PedestrianCrowd::Advance(float seconds, Vector3 viewer) {
    if (seconds <= 0)
        return;
    const unsigned group = m_frame++ % kSleepGroups;
    for (float& slept : m_sleptSeconds)
        slept += seconds;
    const float reach = kAwakeReach * kAwakeReach;
    for (size_t i = 0; i < m_walkers.size(); ++i) {
        Walker& w = m_walkers[i];
        if (i % kSleepGroups != group) {
            if (w.awake)
                Move(w, seconds);
            continue;
        }
        Move(w, w.awake ? seconds : m_sleptSeconds[group]);
        w.awake = (PositionOf(w) - viewer).sqrMagnitude() < reach;
    }
    m_sleptSeconds[group] = 0;
}

void PedestrianCrowd::Move(Walker& w, float seconds) {
    const float metres = w.speed * seconds;
    if (w.waiting) {
        StepCrossing(w, metres);
        return;
    }
    // A frame's stride is a small part of a turn, so one subtraction keeps the phase in range.
    w.phase += metres / kStrideMetres * kTwoPi;
    if (w.phase >= kTwoPi) {
        w.phase -= kTwoPi;
        if (w.phase >= kTwoPi)
            w.phase = std::fmod(w.phase, kTwoPi);
    }
    Step(w, metres);
}

void PedestrianCrowd::Step(Walker& w, float metres) {
    if (w.crossing >= 0) {
        StepCrossing(w, metres);
        return;
    }
    if (w.cornering) {
        w.cornerDone += metres;
        if (w.cornerDone >= w.cornerSpan)
            w.cornering = false;
        return;
    }
    w.along += w.forward ? metres : -metres;
    if (w.turnsFor != w.pavement) {
        w.turnFrom = TurnPoint(w.pavement, false, w.fromKerb);
        w.turnTo = TurnPoint(w.pavement, true, w.fromKerb);
        w.turnsFor = w.pavement;
    }
    if (w.along >= w.turnFrom && w.along <= w.turnTo)
        return;
    TurnCorner(w);
}

// Over only while the lights hold the traffic for long enough to get to the far kerb; once over,
// wait there for the next crossing time to come back.
void PedestrianCrowd::StepCrossing(Walker& w, float metres) {
    if (w.waiting) {
        const JunctionController* signal = m_crossingSignals[static_cast<size_t>(w.crossing)].get();
        if (signal && signal->walking() && signal->walkSecondsLeft() * w.speed >= w.cornerSpan)
            w.waiting = false;
        return;
    }
    w.cornerDone += metres;
    if (w.cornerDone < w.cornerSpan)
        return;
    std::swap(w.cornerFrom, w.cornerTo);
    w.cornerDone = 0;
    w.phase = 0;
    w.waiting = true;
}

// Where a walker at this distance from the kerb leaves a pavement at one end: where its line meets
// the same line of the pavement round the corner, so that the walk round stays on the corner's
// paving; at the very end where the pavement has no corner to turn.
float PedestrianCrowd::TurnPoint(int pavement, bool atEnd, float fromKerb) const {
    const Pavement& p = m_pavements[static_cast<size_t>(pavement)];
    int next = atEnd ? p.nextAtEnd : p.nextAtStart;
    float end = atEnd ? p.length : 0.f;
    if (next < 0)
        return end;
    const Pavement& q = m_pavements[static_cast<size_t>(next)];
    float facing = Vector3::Dot(p.along, q.outward);
    if (std::fabs(facing) < 0.3f)
        return end;
    Vector3 lineStart = p.kerbStart + p.outward * fromKerb - q.kerbStart;
    float s = (fromKerb - Vector3::Dot(lineStart, q.outward)) / facing;
    return atEnd ? std::fmin(s, p.length) : std::fmax(s, 0.f);
}

void PedestrianCrowd::TurnCorner(Walker& w) {
    const Pavement& p = m_pavements[static_cast<size_t>(w.pavement)];
    bool atEnd = w.forward;
    w.along = atEnd ? TurnPoint(w.pavement, true, w.fromKerb) : TurnPoint(w.pavement, false, w.fromKerb);
    int next = atEnd ? p.nextAtEnd : p.nextAtStart;
    if (next < 0) {
        w.forward = !w.forward; // a dead end or no corner: back the way they came
        return;
    }
    const Pavement& q = m_pavements[static_cast<size_t>(next)];
    int junction = atEnd ? p.endJunction : p.startJunction;
    bool fromStart = q.startJunction == junction;
    w.cornerFrom = p.At(w.along, w.fromKerb);
    w.pavement = next;
    w.forward = fromStart;
    w.along = TurnPoint(next, !fromStart, w.fromKerb);
    w.cornerTo = q.At(w.along, w.fromKerb);
    w.cornerSpan = Vector3::Distance(w.cornerFrom, w.cornerTo);
    w.cornerDone = 0;
    w.cornering = true;
}

const JunctionController* PedestrianCrowd::SignalOf(const Walker& w) const {
    if (w.crossing < 0 || w.crossing >= static_cast<int>(m_crossingSignals.size()))
        return nullptr;
    return m_crossingSignals[static_cast<size_t>(w.crossing)].get();
}

Vector3 PedestrianCrowd::PositionOf(const Walker& w) const {
    if (w.cornering) {
        float t = w.cornerSpan > 1e-3f ? std::fmin(w.cornerDone / w.cornerSpan, 1.f) : 1.f;
        return Vector3::Lerp(w.cornerFrom, w.cornerTo, t);
    }
    return m_pavements[static_cast<size_t>(w.pavement)].At(w.along, w.fromKerb);
}

FigurePose PedestrianCrowd::PoseOf(const Walker& w) const {
    FigurePose pose;
    pose.feet = PositionOf(w);
    Vector3 facing;
    if (w.cornering)
        facing = w.cornerTo - w.cornerFrom;
    if (!w.cornering || facing.sqrMagnitude() < 1e-6f)
        facing = m_pavements[static_cast<size_t>(w.pavement)].along * (w.forward ? 1.f : -1.f);
    pose.heading = CityLayout::HeadingOf(facing);
    pose.stride = std::sin(w.phase);
    return pose;
}

} // namespace kerbside
