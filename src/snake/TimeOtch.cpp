/*
 * Counts a run in and then counts its time out, with ControllerForZmeika holding the shared state.
 * Otchet hands over to ReleaseCar at zero, and from there LinesDown and StayTime run as separate
 * sequences. Each step tolerates a missing label or controller, so the start count still finishes
 * without them.
 */
#include "snake/TimeOtch.hpp"

#include <string>

#include "core/EventLog.hpp"
#include "core/Log.hpp"
#include "core/SceneObject.hpp"
#include "core/Text.hpp"
#include "core/Time.hpp"
#include "core/lang/Texts.hpp"
#include "physics/Rigidbody.hpp"
#include "snake/ControllerForZmeika.hpp"
#include "snake/GameOver.hpp"
#include "snake/SnakeEvents.hpp"

namespace kerbside {
namespace {

constexpr int kStartCount = 3;
constexpr float kLinesSinkSpeed = 5;
constexpr float kLinesGoneHeight = -10;

} // namespace

void TimeOtch::Start() {
    countTimeStart = kStartCount;
    // Written before the sequence starts, so the label reads 3 if an advert holds the first step.
    if (countOfTime)
        countOfTime->text = std::to_string(countTimeStart);
    StartSequence(Otchet());
}

TimedSequence TimeOtch::Otchet() {
    while (true) {
        // An advert on screen holds the count where it stands: the player gets the rest of it to
        // get ready once the advert has closed.
        while (HeldByAnAdvert())
            co_await NextFrame();
        // Decrementing comes before waiting: 3 gives way to 2 without a one-second wait, and the
        // car is released after two such waits, at 0.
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

bool TimeOtch::HeldByAnAdvert() {
    return ControllerForZmeika::I && ControllerForZmeika::I->HoldsTheStartCountdown();
}

// The car stays frozen from ControllerForZmeika::Start until this call. The stay-time label is
// switched on here, just before the sequence that rewrites it each second.
void TimeOtch::ReleaseCar() {
    StartSequence(LinesDown());
    ControllerForZmeika* run = ControllerForZmeika::I.get();
    if (run && run->avto)
        run->avto->SetConstraints(RigidbodyConstraints::None);
    if (countOfTime)
        countOfTime->gameObject().SetActive(false);
    if (run && run->stayTimeTxt)
        run->stayTimeTxt->gameObject().SetActive(true);
    StartSequence(StayTime());
    SnakeEvents::kRelease.Emit(run ? run->stayTime : 0);
}

TimedSequence TimeOtch::LinesDown() {
    while (true) {
        Log::Line("LinesDown");
        // Tested on every pass because the lines could be destroyed elsewhere between two waits.
        if (!redAndGreenLines)
            co_return;
        Transform& lines = redAndGreenLines->transform();
        Vector3 position = lines.position();
        position.y -= kLinesSinkSpeed * Time::deltaTime();
        lines.SetPosition(position);
        // The sequence ends together with the object it moves, so no later pass touches the
        // destroyed lines.
        if (position.y <= kLinesGoneHeight) {
            Object::Destroy(redAndGreenLines.get());
            co_return;
        }
        co_await WaitSeconds(0.01f);
    }
}

TimedSequence TimeOtch::StayTime() {
    while (true) {
        // The pointer is fetched afresh after each wait rather than kept across it; a controller
        // that has gone ends the sequence.
        ControllerForZmeika* run = ControllerForZmeika::I.get();
        if (!run)
            co_return;
        // The run has ended: this step still shows its count, and none follows.
        if (run->stopAllCorutines)
            StopAllSequences();
        --run->stayTime;
        if (run->stayTimeTxt) {
            // Written in place: the label keeps its storage from second to second.
            std::string& shown = run->stayTimeTxt->text;
            // The prefix replaces the old text before the number is appended; appending alone
            // would pile up one count after another.
            shown.assign(Texts::Get("snake.timeLeftPrefix"));
            shown += std::to_string(run->stayTime);
        }
        // Testing for zero or less also catches a count that has passed below zero. With 1 left,
        // this pass makes it 0, shows it and calls TimeOut at once, without another wait.
        if (run->stayTime <= 0 && run->flagCheck) {
            if (run->gameOver)
                run->gameOver->TimeOut();
            co_return;
        }
        co_await WaitSeconds(1);
    }
}

} // namespace kerbside
