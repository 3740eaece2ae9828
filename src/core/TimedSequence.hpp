#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace kerbside {

// What a suspended sequence waits for.
struct SequenceWait {
    enum class Kind { None, ScaledSeconds, RealtimeSeconds, NextFrame };
    Kind kind = Kind::None;
    double until = 0;         // clock value at which the wait ends
    long long startFrame = 0; // a wait never ends in the frame it began
};

// A timed sequence: a member coroutine of a component, started with Component::StartSequence.
//   TimedSequence Fade() { while (a < 1) { a += ...; co_await WaitSeconds(0.01f); } }
// The first step runs at once; every wait resumes it on a later frame.
class TimedSequence {
  public:
    struct promise_type {
        SequenceWait wait;
        TimedSequence get_return_object() { return TimedSequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    TimedSequence(TimedSequence&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    TimedSequence& operator=(TimedSequence&& other) noexcept {
        if (this != &other) {
            if (m_handle)
                m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    TimedSequence(const TimedSequence&) = delete;
    ~TimedSequence() {
        if (m_handle)
            m_handle.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(m_handle, {}); }

  private:
    explicit TimedSequence(Handle h) : m_handle(h) {}
    Handle m_handle;
};

// Waits N seconds of scaled game time: resumes on the first frame at or after that moment, and
// never in the frame the wait began. While the time scale is 0 it never ends.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits N seconds of unscaled (real frame) time; runs on while the game is paused.
struct WaitRealtime {
    explicit WaitRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::Handle h) const;
    void await_resume() const noexcept {}
};

} // namespace kerbside
