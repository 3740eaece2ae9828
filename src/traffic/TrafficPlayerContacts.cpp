/*
 * Turns raw collision reports into counted bumps: a contact must belong to an object whose root is
 * tagged Player and follow a quiet spell.
 */
#include "traffic/TrafficPlayerContacts.hpp"

#include "core/Time.hpp"
#include "physics/Collider.hpp"
#include "physics/Collision.hpp"
#include "traffic/TrafficEvents.hpp"
#include "traffic/TrafficStats.hpp"

namespace kerbside {

void TrafficPlayerContacts::OnCollisionEnter(const Collision& collision) {
    if (!collision.collider)
        return;
    SceneObject& root = collision.collider->gameObject().transform().root()->gameObject();
    if (!root.CompareTag("Player"))
        return;
    const double now = Time::timeAsDouble();
    const bool sameBump = now - m_lastBump < kSameBumpSeconds;
    // Uncounted contacts restart the wait too: hits at 10.0, 10.6 and 11.4 s count once.
    m_lastBump = now;
    if (sameBump)
        return;
    ++TrafficStats::Current().collisionsWithPlayer;
    TrafficEvents::kPlayerCollision.Emit(gameObject().name);
}

} // namespace kerbside
