/*
 * Sends a collider tagged "P" to GameOver::Finish; entering again after the end changes nothing,
 * because EndRun returns once flagCheck is false.
 */
#include "snake/CrashZone.hpp"

#include "core/SceneObject.hpp"
#include "physics/Collider.hpp"
#include "snake/GameOver.hpp"
#include "snake/SnakeRun.hpp"

namespace kerbside {

void CrashZone::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("P"))
        return;
    if (!SnakeRun::I || !SnakeRun::I->gameOver)
        return;
    SnakeRun::I->gameOver->Finish();
}

} // namespace kerbside
