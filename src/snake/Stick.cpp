/*
 * Turns contact with a stick into either a pickup or the end of the run. The trigger path checks
 * flagCheck and then updates score, time and trigger lines in SnakeRun; the collision path hands
 * over to GameOver::Finish, which does its own check for an ended run.
 */
#include "snake/Stick.hpp"

#include <string>

#include "core/EventLog.hpp"
#include "core/Mathf.hpp"
#include "core/SceneObject.hpp"
#include "core/Text.hpp"
#include "core/lang/Texts.hpp"
#include "physics/Collider.hpp"
#include "physics/Collision.hpp"
#include "snake/GameOver.hpp"
#include "snake/RunCountdown.hpp"
#include "snake/SnakeEvents.hpp"
#include "snake/SnakeRun.hpp"

namespace kerbside {
namespace {

void MoveAlongX(const Ref<SceneObject>& line, float step) {
    if (!line)
        return;
    Vector3 position = line->transform().position();
    position.x += step;
    line->transform().SetPosition(position);
}

} // namespace

// Limits are inclusive: the 8th point adds 4 seconds, the 9th adds 3 and the 17th adds 5. The back
// line's step is the shorter one in each band, so the gap between the lines changes by 1.5, 2 or
// 2.4 per pickup.
Stick::Band Stick::BandFor(int newScore) {
    if (newScore <= 8)
        return {4, -6.5f, -5.f};
    if (newScore <= 16)
        return {3, -6.f, -4.f};
    return {5, -5.4f, -3.f};
}

void Stick::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("P"))
        return;
    // Once the run has ended nothing scores any more: the crash into a post can carry the car's
    // side on into the same stick's gate.
    if (!SnakeRun::I || !SnakeRun::I->flagCheck)
        return;
    PickUp();
}

void Stick::PickUp() {
    SnakeRun& run = *SnakeRun::I;
    // Raised before the band is chosen, because BandFor expects the score this pickup reaches.
    run.score = Mathf::SaturatingAdd(run.score, 1);
    // Switching the stick off keeps the same gate from scoring twice.
    gameObject().SetActive(false);

    const Band band = BandFor(run.score);
    run.stayTime = Mathf::SaturatingAdd(run.stayTime, band.addedTime);
    if (run.stayTimeText)
        run.stayTimeText->text = Texts::Get("snake.timeLeftPrefix") + std::to_string(run.stayTime);
    MoveAlongX(run.triggerLine, band.triggerLineStep);
    MoveAlongX(run.backTriggerLine, band.backTriggerLineStep);
    SnakeEvents::kPickup.Emit(run.score, run.stayTime);
}

void Stick::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider || !collision.collider->gameObject().CompareTag("P"))
        return;
    if (!SnakeRun::I || !SnakeRun::I->gameOver)
        return;
    SnakeRun::I->gameOver->Finish();
}

} // namespace kerbside
