/*
 * Steps an engine by hand, one frame of known length after another, and checks on which frame
 * timed sequences and delayed calls run and what ends them. The coroutines live in Sequencer,
 * which writes what happens into a Tally held by the test. A test adds a Sequencer, starts a
 * sequence (its first step runs inside that call), runs frames and compares the Tally with the
 * frames counted. The timing tests look from both sides: nothing one frame early, done on the due
 * frame. RunFrames steps at a sixtieth of a second, so 30 frames make half a second.
 */
#include "core/TimedSequence.hpp"

#include "RuntimeFixture.hpp"
#include "core/Time.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kerbside {
namespace {

using Lines = std::vector<std::string>;

// What a sequence leaves behind, kept by the test so that it outlives the component.
struct Tally {
    Lines lines;
    // The counting loops add one before each wait, and their first pass runs inside StartSequence,
    // so n frames after the start this reads n + 1.
    int steps = 0;
    // Stays -1 until a wait ends, then holds the number of the frame on which it did. A test that
    // expects -1 checks that the wait is still running or was stopped.
    long long resumedAt = -1;
    // Only sequences that hold a FrameGuard show up here, so a test that starts others as well
    // must leave them out of the sum.
    int framesFreed = 0;
};

// Lives in a sequence's frame; counts the frame's end (a stopped sequence must not leak it).
struct FrameGuard {
    Tally* tally;
    // Destroying a suspended coroutine destroys its live locals, so this runs for a stopped
    // sequence as well as for one that reaches its end. The guard is made by the body itself, so a
    // sequence whose body never began adds nothing.
    ~FrameGuard() { ++tally->framesFreed; }
};

class Sequencer : public Component {
  public:
    // Must agree with the override below: a component that overrides Update without naming it, or
    // names a hook it does not override, is meant not to build.
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    explicit Sequencer(Tally& tally) : m_tally(&tally) {}

    // Lets a test run code in the Update part of a frame, which comes before the sequences resume.
    std::function<void(Sequencer&)> onUpdate;
    void Update() override {
        // Calling an empty std::function throws std::bad_function_call, and a Sequencer starts
        // with none set.
        if (onUpdate)
            onUpdate(*this);
    }

    TimedSequence WaitOnce(float seconds) {
        FrameGuard guard{m_tally};
        co_await WaitSeconds(seconds);
        // Read after the wait, so it is the frame of the resume and not that of the start.
        m_tally->resumedAt = Time::frameCount();
    }

    // Differs from WaitOnce in its clock, which runs on at time scale 0, and in holding no
    // FrameGuard, so framesFreed does not count it.
    TimedSequence WaitOnceRealtime(float seconds) {
        co_await WaitRealtime(seconds);
        m_tally->resumedAt = Time::frameCount();
    }

    // Does not end by itself. If a stop failed to take hold, the steps would go on rising and the
    // test would see a count too high.
    TimedSequence CountFrames() {
        FrameGuard guard{m_tally};
        while (true) {
            ++m_tally->steps;
            co_await NextFrame();
        }
    }

    TimedSequence CountZeroWaits() {
        while (true) {
            ++m_tally->steps;
            // A zero wait must still suspend until the next frame; if it went straight on, this
            // loop would not give control back.
            co_await WaitSeconds(0);
        }
    }

    TimedSequence TwoSteps() {
        Note("first");
        co_await WaitSeconds(1);
        Note("second");
    }

    TimedSequence StopEverythingOnTheNextFrame() {
        Note("A before");
        co_await NextFrame();
        // The caller is itself among the sequences being stopped. Its current step still runs to
        // the co_await below and ends there, so the last note must not appear.
        StopAllSequences();
        Note("A runs on to its wait");
        co_await NextFrame();
        Note("A never");
    }

    // Takes the string by value so that the coroutine frame keeps its own copy. A reference to the
    // temporary made from "B" would dangle after the first wait.
    TimedSequence NoteEveryFrame(std::string line) {
        FrameGuard guard{m_tally};
        while (true) {
            Note(line);
            co_await NextFrame();
        }
    }

    TimedSequence HideMyselfOnTheNextFrame() {
        Note("before hiding");
        co_await NextFrame();
        gameObject().SetActive(false);
        Note("after hiding");
        co_await NextFrame();
        Note("never");
    }

    TimedSequence StartAnotherOnTheNextFrame() {
        Note("outer begins");
        co_await NextFrame();
        // Runs Inner up to its first wait before returning, so "inner begins" lands ahead of
        // "outer goes on".
        StartSequence(Inner());
        Note("outer goes on");
        co_await NextFrame();
        Note("outer ends");
    }

    TimedSequence Inner() {
        Note("inner begins");
        co_await WaitSeconds(0);
        Note("inner ends");
    }

  private:
    void Note(const std::string& line) { m_tally->lines.push_back(line); }
    Tally* m_tally;
};

class TimedSequences : public RuntimeFixture {
  protected:
    // Sequencers made here all write to the one fixture tally; a test that must tell two apart
    // gives the other its own Tally.
    Sequencer& AddSequencer(const std::string& name = "sequencer", Transform* parent = nullptr) {
        return engine.CreateObject(name, parent).AddComponent<Sequencer>(tally);
    }
    // Warm-up frames, so that waits begin at a clock that is not zero.
    void WarmUp() { RunFrames(7); }

    Tally tally;
};

TEST_F(TimedSequences, TheFirstStepRunsAtOnceInTheSameCall) {
    Sequencer& s = AddSequencer();
    WarmUp();
    long long frame = Time::frameCount();
    std::uint64_t id = s.StartSequence(s.TwoSteps());
    // 0 is what a refused start returns, so a running sequence must have some other id.
    EXPECT_NE(id, 0u);
    EXPECT_EQ(tally.lines, Lines{"first"});
    EXPECT_EQ(Time::frameCount(), frame);
    EXPECT_EQ(s.runningSequenceCount(), 1);
    RunFrames(60);
    EXPECT_EQ(tally.lines, (Lines{"first", "second"}));
    EXPECT_EQ(s.runningSequenceCount(), 0);
}

struct WaitCase {
    const char* name;
    float seconds;
    std::vector<double> frameTimes; // repeated over and over
    int framesToResume;             // counted from the frame after the wait began
    // GoogleTest finds this through argument-dependent lookup and prints the name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

class WaitSecondsThreshold : public TimedSequences, public testing::WithParamInterface<WaitCase> {};

TEST_P(WaitSecondsThreshold, ResumesOnTheFirstFrameAtOrAfterTheWait) {
    const WaitCase& c = GetParam();
    Sequencer& s = AddSequencer();
    WarmUp();
    const long long startFrame = Time::frameCount();
    s.StartSequence(s.WaitOnce(c.seconds));
    // With framesToResume at 1 this runs no frame, and the check after it then shows that even a
    // zero or negative wait does not end inside StartSequence.
    for (int i = 0; i < c.framesToResume - 1; ++i)
        engine.Frame(c.frameTimes[i % c.frameTimes.size()]);
    EXPECT_EQ(tally.resumedAt, -1) << "resumed a frame early";
    // Goes on in the cycle where the loop stopped: for 17 frames over four lengths the index is 16
    // % 4 = 0, so the last frame lasts 0.05 s.
    engine.Frame(c.frameTimes[(c.framesToResume - 1) % c.frameTimes.size()]);
    EXPECT_EQ(tally.resumedAt, startFrame + c.framesToResume) << "not resumed on the frame it was due";
}

const double k60 = 1.0 / 60;
// The running sums are 0.05, 0.12, 0.23 and 0.243. A wait of 0.23 is met exactly on the third
// frame, one of 0.2 is passed within it, and 1.0 needs four rounds (0.972) and one frame more, the
// 17th.
const std::vector<double> kIrregular = {0.05, 0.07, 0.11, 0.013};

// The float cases guard against a wait ending one frame late. 0.1f is slightly more than 0.1, so
// six frames of 1/60 would fall just short of it in an exact comparison and the seventh would end
// it; the expected count is 6. By contrast 0.017 really is longer than 1/60 and needs 2.
INSTANTIATE_TEST_SUITE_P(Edges, WaitSecondsThreshold,
                         testing::Values(WaitCase{"three frames", 0.05f, {k60}, 3},
                                         WaitCase{"half a second", 0.5f, {k60}, 30},
                                         WaitCase{"one and a half seconds", 1.5f, {k60}, 90},
                                         WaitCase{"2.2 s, a float a little above 2.2", 2.2f, {k60}, 132},
                                         WaitCase{"0.1 s, a float a little above 0.1", 0.1f, {k60}, 6},
                                         WaitCase{"shorter than a frame", 0.01f, {k60}, 1},
                                         WaitCase{"a hair longer than a frame", 0.017f, {k60}, 2},
                                         WaitCase{"zero", 0.f, {k60}, 1},
                                         WaitCase{"negative", -1.f, {k60}, 1},
                                         WaitCase{"short wait in a long frame", 0.001f, {0.5}, 1},
                                         WaitCase{"irregular, reached exactly", 0.3f, {0.1, 0.2, 0.05}, 2},
                                         WaitCase{"irregular, reached on a sum", 0.23f, kIrregular, 3},
                                         WaitCase{"irregular, passed inside a frame", 0.2f, kIrregular, 3},
                                         WaitCase{"irregular, several rounds", 1.0f, kIrregular, 17}),
                         [](const testing::TestParamInfo<WaitCase>& param) {
                             std::string name = param.param.name;
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name once, so two cases must not differ in punctuation
                             // alone. The cast is needed because std::isalnum is undefined for a
                             // negative char.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST_F(TimedSequences, AWaitBegunInUpdateCountsFromThatFrame) {
    Sequencer& three = AddSequencer("three");
    Tally zeroTally;
    Sequencer& zeroOwn = engine.CreateObject("zero own").AddComponent<Sequencer>(zeroTally);
    WarmUp();
    // The sequences start in the Update of the next frame, not now, hence the one added.
    const long long startFrame = Time::frameCount() + 1;
    zeroOwn.onUpdate = [](Sequencer& s) {
        s.onUpdate = nullptr;
        s.StartSequence(s.WaitOnce(0));
    };
    three.onUpdate = [](Sequencer& s) {
        s.onUpdate = nullptr;
        s.StartSequence(s.WaitOnce(0.05f));
    };
    engine.Frame(k60);
    // Sequences resume after Update, so this frame's resume pass already meets the new wait and
    // must leave it alone.
    EXPECT_EQ(zeroTally.resumedAt, -1) << "a zero wait begun in Update ended in the same frame";
    engine.Frame(k60);
    EXPECT_EQ(zeroTally.resumedAt, startFrame + 1);
    // The frame in which the wait began adds nothing to it. This is the third frame run but only
    // the second after the start, 0.033 s of the 0.05 s.
    engine.Frame(k60);
    EXPECT_EQ(tally.resumedAt, -1);
    engine.Frame(k60);
    EXPECT_EQ(tally.resumedAt, startFrame + 3);
}

TEST_F(TimedSequences, ZeroWaitsAndNextFrameStepOncePerFrame) {
    Tally zeroTally;
    Sequencer& frames = AddSequencer();
    Sequencer& zeros = engine.CreateObject("zeros").AddComponent<Sequencer>(zeroTally);
    frames.StartSequence(frames.CountFrames());
    zeros.StartSequence(zeros.CountZeroWaits());
    EXPECT_EQ(tally.steps, 1);
    EXPECT_EQ(zeroTally.steps, 1);
    // One step at the start and one on each of five frames make 6 for both kinds of wait.
    RunFrames(5);
    EXPECT_EQ(tally.steps, 6);
    EXPECT_EQ(zeroTally.steps, 6);
}

TEST_F(TimedSequences, WhilePausedNoScaledWaitEndsAndRealtimeWaitsDo) {
    Tally realTally;
    Sequencer& scaled = AddSequencer();
    Sequencer& real = engine.CreateObject("real").AddComponent<Sequencer>(realTally);
    WarmUp();
    const std::uint64_t stepsBefore = engine.physicsSteps();
    Time::SetTimeScale(0);
    const long long startFrame = Time::frameCount();
    scaled.StartSequence(scaled.WaitOnce(0.5f));
    real.StartSequence(real.WaitOnceRealtime(0.5f));
    RunFrames(29);
    EXPECT_EQ(realTally.resumedAt, -1);
    RunFrames(1);
    EXPECT_EQ(realTally.resumedAt, startFrame + 30);
    // 600 paused frames would be ten seconds of scaled time if that clock ran, far beyond the 0.5
    // s wait.
    RunFrames(570);
    EXPECT_EQ(tally.resumedAt, -1);
    // A zero wait has nothing to wait for: it ends on the next frame, paused or not.
    Tally zeroTally;
    auto& zero = engine.CreateObject("zero").AddComponent<Sequencer>(zeroTally);
    zero.StartSequence(zero.WaitOnce(0));
    RunFrames(1);
    EXPECT_EQ(zeroTally.resumedAt, Time::frameCount());
    EXPECT_EQ(engine.physicsSteps(), stepsBefore);
    EXPECT_EQ(Time::deltaTime(), 0.f);

    Time::SetTimeScale(1);
    RunFrames(29);
    EXPECT_EQ(tally.resumedAt, -1);
    RunFrames(1);
    // 30 + 570 + 1 paused frames add nothing to the scaled wait; the 30 after them make up its
    // half second, so it ends on frame 631.
    EXPECT_EQ(tally.resumedAt, startFrame + 631);
}

TEST_F(TimedSequences, AtHalfSpeedAWaitTakesTwiceAsManyFrames) {
    Sequencer& s = AddSequencer();
    WarmUp();
    Time::SetTimeScale(0.5f);
    const long long startFrame = Time::frameCount();
    s.StartSequence(s.WaitOnce(0.5f));
    // At half scale a frame adds 1/120 s, so 0.5 s takes 60 frames instead of 30.
    RunFrames(59);
    EXPECT_EQ(tally.resumedAt, -1);
    RunFrames(1);
    EXPECT_EQ(tally.resumedAt, startFrame + 60);
}

struct HideCase {
    const char* name;
    // Called with hide true to hide the object and with false to undo exactly that, so one loop
    // can run every case through both halves.
    std::function<void(SceneObject& own, SceneObject& parent, SceneObject& hiddenElsewhere, bool hide)> set;
};

TEST_F(TimedSequences, HidingStopsSequencesForGood) {
    const std::vector<HideCase> cases = {
        {"own object hidden",
         [](SceneObject& own, SceneObject&, SceneObject&, bool hide) { own.SetActive(!hide); }},
        {"parent hidden",
         [](SceneObject&, SceneObject& parent, SceneObject&, bool hide) { parent.SetActive(!hide); }},
        {"moved under a hidden parent",
         [](SceneObject& own, SceneObject& parent, SceneObject& hidden, bool hide) {
             own.transform().SetParent(hide ? &hidden.transform() : &parent.transform());
         }},
    };
    for (const HideCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        Tally t;
        SceneObject& parent = fresh.CreateObject("parent");
        SceneObject& hidden = fresh.CreateObject("hidden");
        hidden.SetActive(false);
        SceneObject& own = fresh.CreateObject("own", &parent.transform());
        auto& s = own.AddComponent<Sequencer>(t);
        int calls = 0;
        s.StartSequence(s.CountFrames());
        // Due at 0 s and then every 0.01 s, which is less than a frame, yet it is called at most
        // once a frame: two frames give 2 calls.
        s.InvokeRepeating([&calls] { ++calls; }, 0, 0.01f);
        fresh.Frame(k60);
        fresh.Frame(k60);
        ASSERT_EQ(t.steps, 3);
        ASSERT_EQ(calls, 2);
        c.set(own, parent, hidden, true);
        for (int i = 0; i < 5; ++i)
            fresh.Frame(k60);
        // Showing the object again must not revive anything: the counts below are still those from
        // before the hiding.
        c.set(own, parent, hidden, false);
        for (int i = 0; i < 5; ++i)
            fresh.Frame(k60);
        EXPECT_EQ(t.steps, 3);
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(s.runningSequenceCount(), 0);
        EXPECT_EQ(t.framesFreed, 1);
    }
}

TEST_F(TimedSequences, HidingFromInsideLetsTheStepRunOnToItsNextWait) {
    Sequencer& s = AddSequencer();
    s.StartSequence(s.HideMyselfOnTheNextFrame());
    RunFrames(1);
    EXPECT_EQ(tally.lines, (Lines{"before hiding", "after hiding"}));
    // Active again, the object would let a sequence that was merely suspended go on and note
    // "never".
    s.gameObject().SetActive(true);
    RunFrames(5);
    EXPECT_EQ(tally.lines, (Lines{"before hiding", "after hiding"}));
}

struct DestroyCase {
    const char* name;
    std::function<Object*(Sequencer& s, SceneObject& parent)> target;
};

TEST_F(TimedSequences, DestroyingStopsSequencesAtOnce) {
    const std::vector<DestroyCase> cases = {
        {"the object", [](Sequencer& s, SceneObject&) -> Object* { return &s.gameObject(); }},
        {"the component", [](Sequencer& s, SceneObject&) -> Object* { return &s; }},
        {"the parent", [](Sequencer&, SceneObject& parent) -> Object* { return &parent; }},
    };
    for (const DestroyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        Tally t, killerTally;
        SceneObject& parent = fresh.CreateObject("parent");
        auto& s = fresh.CreateObject("own", &parent.transform()).AddComponent<Sequencer>(t);
        // The killer sits on an object of its own, outside the parent, so destroying any of the
        // three targets leaves it alone.
        auto& killer = fresh.CreateObject("killer").AddComponent<Sequencer>(killerTally);
        s.StartSequence(s.CountFrames());
        fresh.Frame(k60);
        ASSERT_EQ(t.steps, 2);
        Object* target = c.target(s, parent);
        killer.onUpdate = [target](Sequencer& k) {
            k.onUpdate = nullptr;
            Object::Destroy(target);
        };
        fresh.Frame(k60); // destroyed in Update, before the sequences resume
        EXPECT_EQ(t.steps, 2);
        EXPECT_EQ(t.framesFreed, 1);
        for (int i = 0; i < 3; ++i)
            fresh.Frame(k60);
        EXPECT_EQ(t.steps, 2);
    }
}

TEST_F(TimedSequences, StopAllFromInsideLetsTheRunningStepReachItsWaitThenEndsEverySequence) {
    Sequencer& s = AddSequencer();
    int calls = 0;
    s.StartSequence(s.StopEverythingOnTheNextFrame());
    s.StartSequence(s.NoteEveryFrame("B"));
    s.InvokeRepeating([&calls] { ++calls; }, 0, 0.01f);
    // On the first frame A resumes and stops everything before B gets its turn, so B is noted only
    // once, at its start. The repeating call goes on for all five frames.
    RunFrames(5);
    EXPECT_EQ(tally.lines, (Lines{"A before", "B", "A runs on to its wait"}));
    EXPECT_EQ(s.runningSequenceCount(), 1) << "the repeating call is not a sequence StopAllSequences ends";
    EXPECT_EQ(calls, 5);
    // Only B holds a FrameGuard; A's frame is not counted.
    EXPECT_EQ(tally.framesFreed, 1);
    s.CancelInvoke();
    RunFrames(3);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(s.runningSequenceCount(), 0);
}

TEST_F(TimedSequences, StopAllFromOutsideEndsTheWaitingOnes) {
    Sequencer& s = AddSequencer();
    s.StartSequence(s.CountFrames());
    s.StartSequence(s.WaitOnce(0.1f));
    RunFrames(2);
    s.StopAllSequences();
    RunFrames(10);
    // One step at the start and two frames make 3. The 0.1 s wait was due on the sixth frame and
    // was stopped after the second.
    EXPECT_EQ(tally.steps, 3);
    EXPECT_EQ(tally.resumedAt, -1);
    EXPECT_EQ(tally.framesFreed, 2);
}

TEST_F(TimedSequences, OneSequenceByItsIdStops) {
    Sequencer& s = AddSequencer();
    std::uint64_t counting = s.StartSequence(s.CountFrames());
    s.StartSequence(s.NoteEveryFrame("still here"));
    s.StopSequence(counting);
    RunFrames(3);
    EXPECT_EQ(tally.steps, 1);
    // Once at the start and once on each of three frames; stopping the other sequence by id leaves
    // this one running.
    EXPECT_EQ(std::count(tally.lines.begin(), tally.lines.end(), "still here"), 4);
}

TEST_F(TimedSequences, ASequenceStartingAnotherRunsItsFirstStepAtOnce) {
    Sequencer& s = AddSequencer();
    s.StartSequence(s.StartAnotherOnTheNextFrame());
    RunFrames(1);
    EXPECT_EQ(tally.lines, (Lines{"outer begins", "inner begins", "outer goes on"}))
        << "the inner sequence's zero wait must not end in the frame it began";
    // Both waits end on this frame, and the outer sequence, started first, goes first.
    RunFrames(1);
    EXPECT_EQ(tally.lines,
              (Lines{"outer begins", "inner begins", "outer goes on", "outer ends", "inner ends"}));
}

TEST_F(TimedSequences, CannotStartOnAHiddenObjectOrADestroyedComponent) {
    Sequencer& hidden = AddSequencer("hidden");
    hidden.gameObject().SetActive(false);
    EXPECT_EQ(hidden.StartSequence(hidden.TwoSteps()), 0u);
    Sequencer& doomed = AddSequencer("doomed");
    Object::Destroy(&doomed);
    // No frame runs between Destroy and this call, so the refusal must hold from the Destroy
    // onwards. TwoSteps() makes its coroutine before StartSequence can refuse it; the empty lines
    // show that making one does not run its body.
    EXPECT_EQ(doomed.StartSequence(doomed.TwoSteps()), 0u);
    EXPECT_TRUE(tally.lines.empty());
    EXPECT_EQ(logLines.size(), 2u);
    hidden.gameObject().SetActive(true);
    // Longer than the one second TwoSteps waits, so a start that was merely put off would show
    // both its notes.
    RunFrames(70);
    EXPECT_TRUE(tally.lines.empty());
}

// The frame on which a call due at `due` seconds after the start runs: the first at or after it.
std::vector<long long> DueFrames(double firstDelay, double rate, const std::vector<double>& frameTimes,
                                 long long startFrame, double horizon) {
    std::vector<long long> frames;
    double clock = 0;
    long long frame = startFrame;
    double due = firstDelay;
    // Ends with the first frame that reaches the horizon. The frame times must not be empty and
    // must add up to more than zero, or this does not end.
    for (size_t i = 0; clock < horizon; ++i) {
        clock += frameTimes[i % frameTimes.size()];
        ++frame;
        // The small allowance absorbs rounding in the summed frame times, so a call due exactly on
        // a frame is not pushed to the next.
        if (clock >= due - 1e-9) {
            frames.push_back(frame);
            // Counts on from the due time, not from the frame that met it, so lateness does not
            // build up. With 1.5 and 0.19 at 1/60 the calls fall on frames 90, 102 and 113;
            // counted from the frames, each gap would be 12.
            due += rate;
        }
    }
    return frames;
}

struct RepeatCase {
    const char* name;
    double firstDelay, rate; // as the game writes them; the call takes floats
    std::vector<double> frameTimes;
    double seconds;
};

TEST_F(TimedSequences, RepeatingCallsRunFirstAfterTThenEveryR) {
    const std::vector<RepeatCase> cases = {
        {"the traffic spawn tick", 1.5, 0.19, {k60}, 10},
        {"once a second", 1, 1, {k60}, 10},
        // Falls exactly on a frame at 2.55 s, where the float 0.15f would be a hair late.
        {"irregular frames", 0.3, 0.15, kIrregular, 5},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        Tally t;
        auto& s = fresh.CreateObject("spawner").AddComponent<Sequencer>(t);
        for (int i = 0; i < 7; ++i)
            fresh.Frame(k60);
        std::vector<long long> calls;
        // The call gets floats while DueFrames works with the doubles. For 0.3 and 0.15 the call
        // at 2.55 s falls on frame 42, ten rounds of 0.243 s plus 0.05 and 0.07; the excess of the
        // float, added 15 times, must not move it to frame 43.
        s.InvokeRepeating([&calls] { calls.push_back(Time::frameCount()); }, static_cast<float>(c.firstDelay),
                          static_cast<float>(c.rate));
        const long long startFrame = Time::frameCount();
        double clock = 0;
        // Stops by the same rule as the loop in DueFrames, so both cover the same number of
        // frames.
        for (size_t i = 0; clock < c.seconds; ++i) {
            fresh.Frame(c.frameTimes[i % c.frameTimes.size()]);
            clock += c.frameTimes[i % c.frameTimes.size()];
        }
        EXPECT_EQ(calls, DueFrames(c.firstDelay, c.rate, c.frameTimes, startFrame, c.seconds));
    }
}

TEST_F(TimedSequences, TheSpawnTickCalls45TimesInItsFirstTenSeconds) {
    Sequencer& s = AddSequencer();
    int calls = 0;
    s.InvokeRepeating([&calls] { ++calls; }, 1.5f, 0.19f);
    RunFrames(89);
    EXPECT_EQ(calls, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    RunFrames(510); // ten seconds in all: calls at 1.5 + 0.19 k for k = 0..44
    // The last of these is due at 9.86 s; the next would be at 10.05 s.
    EXPECT_EQ(calls, 45);
}

TEST_F(TimedSequences, AnInvokeCallsOnceAfterItsDelay) {
    Sequencer& s = AddSequencer();
    int calls = 0;
    s.Invoke([&calls] { ++calls; }, 0.5f);
    RunFrames(29);
    EXPECT_EQ(calls, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    // Two more seconds, four times the delay, show that the call does not repeat.
    RunFrames(120);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimedSequences, RepeatingCallsWaitWhilePaused) {
    Sequencer& s = AddSequencer();
    int calls = 0;
    s.InvokeRepeating([&calls] { ++calls; }, 0.1f, 0.1f);
    Time::SetTimeScale(0);
    RunFrames(300);
    EXPECT_EQ(calls, 0);
    Time::SetTimeScale(1);
    // The 300 paused frames count for nothing, so the first 0.1 s is made up by these six alone.
    RunFrames(6);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace kerbside
