#include "app/feedback/CarHitProbe.hpp"

#include "physics/Collision.hpp"

#include <algorithm>

namespace kerbside {

void CarHitProbe::OnCollisionEnter(const Collision& collision) {
    CarHit hit;
    hit.point = collision.point;
    hit.normal = collision.normal;
    // The obstacle's velocity relative to the car: along the normal (which points at the car) it is
    // how fast the two met, the rest is how fast they slid along each other.
    float closing = Vector3::Dot(collision.relativeVelocity, collision.normal);
    hit.closingSpeed = std::max(closing, 0.f);
    hit.slidingSpeed = (collision.relativeVelocity - collision.normal * closing).magnitude();
    hit.againstVehicle = collision.rigidbody != nullptr;
    m_hits.push_back(hit);
}

void CarHitProbe::TakeHits(std::vector<CarHit>& hits) {
    hits.swap(m_hits);
    m_hits.clear();
}

} // namespace kerbside
