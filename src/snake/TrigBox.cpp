/*
 * Ends the run as a crash when a collider tagged "P" enters; GameOver ignores the call once the
 * run is over.
 */
#include "snake/TrigBox.hpp"

#include "core/SceneObject.hpp"
#include "physics/Collider.hpp"
#include "snake/ControllerForZmeika.hpp"
#include "snake/GameOver.hpp"

namespace kerbside {

void TrigBox::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("P"))
        return;
    if (!ControllerForZmeika::I || !ControllerForZmeika::I->gameOver)
        return;
    ControllerForZmeika::I->gameOver->Finish();
}

} // namespace kerbside
