#include "core/TimedSequence.hpp"

#include "core/Time.hpp"

namespace kerbside {

void WaitSeconds::await_suspend(TimedSequence::Handle h) const {
    h.promise().wait = {SequenceWait::Kind::ScaledSeconds, Time::timeAsDouble() + seconds, Time::frameCount()};
}

void WaitRealtime::await_suspend(TimedSequence::Handle h) const {
    h.promise().wait = {SequenceWait::Kind::RealtimeSeconds, Time::unscaledTimeAsDouble() + seconds,
                        Time::frameCount()};
}

void NextFrame::await_suspend(TimedSequence::Handle h) const {
    h.promise().wait = {SequenceWait::Kind::NextFrame, 0, Time::frameCount()};
}

} // namespace kerbside
