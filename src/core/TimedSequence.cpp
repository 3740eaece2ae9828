#include "core/TimedSequence.hpp"

#include "core/Time.hpp"

#include <cfloat>
#include <cmath>

namespace kerbside {
namespace {

// A wait's length arrives as a float: 2.2f is 2.2000000477 s, which the 132nd frame of 1/60 s
// (2.2 s on the clock) falls short of, and the wait would end a frame late. The deadline is moved
// earlier by one float step of the length, far less than any frame.
double Deadline(double now, float seconds) {
    return now + seconds - std::fabs(static_cast<double>(seconds)) * FLT_EPSILON;
}

} // namespace

void WaitSeconds::await_suspend(TimedSequence::Handle h) const {
    h.promise().wait = {SequenceWait::Kind::ScaledSeconds, Deadline(Time::timeAsDouble(), seconds),
                        Time::frameCount()};
}

void WaitRealtime::await_suspend(TimedSequence::Handle h) const {
    h.promise().wait = {SequenceWait::Kind::RealtimeSeconds, Deadline(Time::unscaledTimeAsDouble(), seconds),
                        Time::frameCount()};
}

void NextFrame::await_suspend(TimedSequence::Handle h) const {
    h.promise().wait = {SequenceWait::Kind::NextFrame, 0, Time::frameCount()};
}

} // namespace kerbside
