#include "core/Component.hpp"

#include "core/Engine.hpp"

namespace kerbside {

Component::~Component() = default;

Transform& Component::transform() const { return m_object->transform(); }

bool Component::isActiveAndEnabled() const { return enabled && m_object->activeInHierarchy(); }

std::uint64_t Component::StartSequence(TimedSequence sequence) {
    return m_object->engine().StartSequence(*this, std::move(sequence));
}

void Component::StopAllSequences() { m_object->engine().StopSequences(*this, false); }

void Component::StopSequence(std::uint64_t id) { m_object->engine().StopSequence(id); }

int Component::runningSequenceCount() const { return m_object->engine().SequenceCount(*this); }

namespace {

TimedSequence RepeatCall(std::function<void()> call, float firstDelay, float rate) {
    co_await WaitSeconds(firstDelay);
    while (true) {
        call();
        co_await WaitSeconds(rate);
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
