/*
 * Puts the ball back at its home position at rest, and switches the reset button off and on as
 * colliders other than the ball enter and leave the zone.
 */
#include "hub/ResetBall.hpp"

#include "hub/Controller.hpp"
#include "physics/Collider.hpp"
#include "physics/Rigidbody.hpp"

namespace kerbside {

void ResetBall::ResetBallMet() {
    if (!Controller::I || !Controller::I->ball)
        return;
    SceneObject& ball = *Controller::I->ball;
    ball.transform().SetPosition(kBallHome);
    // Freezing zeroes the ball's motion; releasing at once lets it roll again from rest.
    if (auto* body = ball.GetComponent<Rigidbody>()) {
        body->SetConstraints(RigidbodyConstraints::FreezeAll);
        body->SetConstraints(RigidbodyConstraints::None);
    }
}

bool ResetBall::IsTheBall(const Collider& other) {
    // Compares object addresses, so every collider on the ball's own object counts as the ball.
    // Without a Controller or a ball, nothing does.
    return Controller::I && Controller::I->ball && &other.gameObject() == Controller::I->ball.get();
}

void ResetBall::SetResetOffered(bool offered) {
    if (resetBall)
        resetBall->interactable = offered;
}

void ResetBall::OnTriggerEnter(Collider& other) {
    if (!IsTheBall(other))
        SetResetOffered(false);
}

void ResetBall::OnTriggerExit(Collider& other) {
    if (!IsTheBall(other))
        SetResetOffered(true);
}

} // namespace kerbside
