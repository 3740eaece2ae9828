#pragma once

#include "effects/CarHit.hpp"
#include "render/ParticleField.hpp"

#include <random>

namespace kerbside {

// What a knock of the car looks like: a touch shows nothing, a knock or a scrape at low speed
// raises dust, a hard crash into a wall or another car throws sparks too and shakes the view.
class HitFeedback {
  public:
    enum class Strength { Touch, Knock, Crash };

    // Speeds into the obstacle (m/s): below the first a hit is a touch (unless the car slides along
    // it fast enough to scrape), from the second on it is a crash.
    static constexpr float kKnockSpeed = 1.5f;
    static constexpr float kScrapeSpeed = 3.f;
    static constexpr float kCrashSpeed = 7.f;

    static Strength Classify(const CarHit& hit);
    // Throws the hit's dust and sparks into the field; returns how hard the view should shake, from 0
    // (not at all) to 1.
    float Show(const CarHit& hit, ParticleField& field);

  private:
    void Dust(const CarHit& hit, int count, ParticleField& field);
    void Sparks(const CarHit& hit, int count, ParticleField& field);
    float Between(float low, float high);
    Vector3 Scatter(Vector3 normal, float spread);

    // The picture's own dice: the game's random draws must not depend on what is shown.
    std::minstd_rand m_random{20250103u};
};

} // namespace kerbside
