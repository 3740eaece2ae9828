/*
 * Runs the opening of a snake run as timed sequences. Start launches CountDown, whose last step
 * calls ReleaseCar; that frees the car and starts both LinesDown and StayTime. StayTime works on
 * SnakeRun's stayTime, the counter Stick raises on a pickup, and reports to GameOver when it runs
 * out.
 */
#include "snake/RunCountdown.hpp"

#include <string>

#include "core/EventLog.hpp"
#include "core/Log.hpp"
#include "core/SceneObject.hpp"
#include "core/Text.hpp"
#include "core/Time.hpp"
#include "core/lang/Texts.hpp"
#include "physics/Rigidbody.hpp"
#include "snake/GameOver.hpp"
#include "snake/SnakeEvents.hpp"
#include "snake/SnakeRun.hpp"

namespace kerbside {
namespace {

constexpr int kStartCount = 3;
constexpr float kLinesSinkSpeed = 5;
constexpr float kLinesGoneHeight = -10;

} // namespace

void RunCountdown::Start() {
    countTimeStart = kStartCount;
    if (countOfTime)
        countOfTime->text = std::to_string(countTimeStart);
    StartSequence(CountDown());
}

TimedSequence RunCountdown::CountDown() {
    while (true) {
        // An advert on screen holds the count where it stands: the player gets the rest of it to
        // get ready once the advert has closed.
        while (HeldByAnAdvert())
            co_await NextFrame();
        // The hold is tested ahead of each decrement, so an advert can stop the count at 3, 2 or
        // 1, though not cut short a one-second wait already begun.
        --countTimeStart;
        if (countOfTime)
            countOfTime->text = std::to_string(countTimeStart);
        if (countTimeStart > 0) {
            co_await WaitSeconds(1);
            continue;
        }
        ReleaseCar();
        co_return;
    }
}

bool RunCountdown::HeldByAnAdvert() {
    return SnakeRun::I && SnakeRun::I->HoldsTheStartCountdown();
}

// Undoes the freeze SnakeRun::Start put on the body. Without a run the lines still sink, StayTime
// ends at its first check and the event reports 0.
void RunCountdown::ReleaseCar() {
    StartSequence(LinesDown());
    SnakeRun* run = SnakeRun::I.get();
    if (run && run->carBody)
        run->carBody->SetConstraints(RigidbodyConstraints::None);
    if (countOfTime)
        countOfTime->gameObject().SetActive(false);
    if (run && run->stayTimeText)
        run->stayTimeText->gameObject().SetActive(true);
    StartSequence(StayTime());
    SnakeEvents::kRelease.Emit(run ? run->stayTime : 0);
}

TimedSequence RunCountdown::LinesDown() {
    while (true) {
        Log::Line("LinesDown");
        if (!redAndGreenLines)
            co_return;
        Transform& lines = redAndGreenLines->transform();
        Vector3 position = lines.position();
        // Scaled by frame time: a 0.02 s frame lowers the lines by 0.1. From height 0 they need
        // steps adding up to 10 before they are destroyed.
        position.y -= kLinesSinkSpeed * Time::deltaTime();
        lines.SetPosition(position);
        if (position.y <= kLinesGoneHeight) {
            Object::Destroy(redAndGreenLines.get());
            co_return;
        }
        co_await WaitSeconds(0.01f);
    }
}

TimedSequence RunCountdown::StayTime() {
    while (true) {
        // Looked up again on each pass, since the run may have gone during the one-second wait.
        SnakeRun* run = SnakeRun::I.get();
        if (!run)
            co_return;
        // The run has ended: this step still shows its count, and none follows.
        if (run->stopAllSequences)
            StopAllSequences();
        // The first second is taken off without a wait: a run starting at 9 shows 8 on release
        // and, with no pickups, reaches 0 after eight waits.
        --run->stayTime;
        if (run->stayTimeText) {
            // Written in place: the label keeps its storage from second to second.
            std::string& shown = run->stayTimeText->text;
            shown.assign(Texts::Get("snake.timeLeftPrefix"));
            shown += std::to_string(run->stayTime);
        }
        // A run already ended by a crash or roll-over has flagCheck false and is not timed out as
        // well.
        if (run->stayTime <= 0 && run->flagCheck) {
            if (run->gameOver)
                run->gameOver->TimeOut();
            co_return;
        }
        co_await WaitSeconds(1);
    }
}

} // namespace kerbside
