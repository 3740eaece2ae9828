#include "core/Component.hpp"

#include "core/Engine.hpp"
#include "core/Time.hpp"

#include <cfloat>
#include <cmath>

namespace kerbside {

Component::~Component() = default;

Transform& Component::transform() const {
    return m_object->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled && m_object->activeInHierarchy();
}

std::uint64_t Component::StartSequence(TimedSequence sequence) {
    return m_object->engine().StartSequence(*this, std::move(sequence));
}

void Component::StopAllSequences() {
    m_object->engine().StopSequences(*this, false);
}

void Component::StopSequence(std::uint64_t id) {
    m_object->engine().StopSequence(id);
}

int Component::runningSequenceCount() const {
    return m_object->engine().SequenceCount(*this);
}

namespace {

// Waits for a moment of scaled time given outright, so that repeating calls keep to their
// timetable (first + k × rate) instead of slipping by part of a frame on every call.
struct WaitUntilScaledTime {
    double until;
    double slack;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::Handle h) const {
        h.promise().wait = {SequenceWait::Kind::ScaledSeconds, until - slack, Time::frameCount()};
    }
    void await_resume() const noexcept {}
};

// The rate and delay arrive as floats; allow for their rounding as WaitSeconds does.
WaitUntilScaledTime WaitUntilDue(double start, double due) {
    return {due, std::fabs(due - start) * FLT_EPSILON};
}

TimedSequence RepeatCall(std::function<void()> call, float firstDelay, float rate) {
    const double start = Time::timeAsDouble();
    double due = start + firstDelay;
    co_await WaitUntilDue(start, due);
    while (true) {
        call();
        due += rate;
        co_await WaitUntilDue(start, due);
    }
}

TimedSequence DelayedCall(std::function<void()> call, float delay) {
    co_await WaitSeconds(delay);
    call();
}

} // namespace

void Component::InvokeRepeating(std::function<void()> call, float firstDelay, float rate) {
    m_object->engine().StartSequence(*this, RepeatCall(std::move(call), firstDelay, rate), true);
}

void Component::Invoke(std::function<void()> call, float delay) {
    m_object->engine().StartSequence(*this, DelayedCall(std::move(call), delay), true);
}

void Component::CancelInvoke() {
    // Invokes are sequences flagged as such; stop just those.
    m_object->engine().StopInvokes(*this);
}

} // namespace kerbside
