/*
 * Grades a knock and shows it as particles. Show asks Classify for the strength, emits dust for a
 * knock and dust with sparks for a crash, and returns the shake for the caller to apply. All the
 * scatter is drawn through Between from one generator, so an added or removed draw changes the
 * later ones too.
 */
#include "effects/HitFeedback.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

// A contact this close to level ground is the body touching the road (a landing, a kerb under the
// sill), not a knock against anything.
constexpr float kGroundNormalY = 0.7f;
const Color kDust{0.72f, 0.66f, 0.56f, 0.55f};
const Color kSpark{1.f, 0.58f, 0.18f, 1.f};

} // namespace

HitFeedback::Strength HitFeedback::Classify(const CarHit& hit) {
    // Tested before the speeds, so even a 10 m/s landing stays a touch; the absolute value covers
    // a normal that points down as well.
    if (std::fabs(hit.normal.y) > kGroundNormalY)
        return Strength::Touch;
    if (hit.closingSpeed >= kCrashSpeed)
        return Strength::Crash;
    if (hit.closingSpeed >= kKnockSpeed || hit.slidingSpeed >= kScrapeSpeed)
        return Strength::Knock;
    return Strength::Touch;
}

float HitFeedback::Show(const CarHit& hit, ParticleField& field) {
    switch (Classify(hit)) {
    case Strength::Touch:
        return 0;
    case Strength::Knock:
        // From 4 to 10 puffs: closing at 2 and sliding at 5 gives 3.5, cut to 3, so 7 puffs.
        Dust(hit, 4 + static_cast<int>(std::min(hit.closingSpeed + hit.slidingSpeed * 0.3f, 6.f)), field);
        return 0;
    case Strength::Crash:
        break;
    }
    // Not negative here, since Classify needs at least kCrashSpeed for a crash. Closing at 10 m/s
    // gives 3 over: 27 sparks and a shake of 0.65. Sparks stop growing at 17 m/s, the shake at
    // 14.2.
    float over = hit.closingSpeed - kCrashSpeed;
    Dust(hit, 10, field);
    Sparks(hit, 18 + static_cast<int>(std::min(over * 3, 30.f)), field);
    return std::clamp(0.4f + over / 12, 0.4f, 1.f);
}

void HitFeedback::Dust(const CarHit& hit, int count, ParticleField& field) {
    for (int i = 0; i < count; ++i) {
        ParticleField::Particle p;
        p.kind = ParticleField::Kind::Dust;
        p.position = hit.point + Vector3{Between(-0.3f, 0.3f), Between(-0.2f, 0.2f), Between(-0.3f, 0.3f)};
        p.velocity = Scatter(hit.normal, 0.9f) * Between(0.6f, 1.8f) + Vector3{0, Between(0.2f, 0.8f), 0};
        p.color = kDust;
        p.color.a *= Between(0.7f, 1.f);
        p.size = Between(0.25f, 0.45f);
        p.endSize = p.size * Between(2.5f, 3.5f);
        p.life = Between(0.7f, 1.2f);
        field.Emit(p);
    }
}

void HitFeedback::Sparks(const CarHit& hit, int count, ParticleField& field) {
    float speed = std::max(hit.closingSpeed, kCrashSpeed);
    for (int i = 0; i < count; ++i) {
        ParticleField::Particle p;
        p.kind = ParticleField::Kind::Spark;
        p.position = hit.point;
        // Off the obstacle and up, fast; some fly along with the car's slide.
        p.velocity = Scatter(hit.normal + Vector3{0, 0.6f, 0}, 1.1f) * Between(0.35f, 0.8f) * speed;
        p.color = kSpark;
        p.color.g *= Between(0.8f, 1.1f);
        p.size = Between(0.07f, 0.12f);
        p.endSize = p.size * 0.5f;
        p.life = Between(0.25f, 0.6f);
        field.Emit(p);
    }
}

float HitFeedback::Between(float low, float high) {
    return low + (high - low) * std::uniform_real_distribution<float>(0.f, 1.f)(m_random);
}

// A direction around `normal`, up to `spread` out of it in each sideways axis.
Vector3 HitFeedback::Scatter(Vector3 normal, float spread) {
    // A normal too short to normalize falls back to straight up.
    Vector3 n = normal.sqrMagnitude() > 1e-6f ? normal.normalized() : Vector3::up();
    // The helper axis must not be nearly parallel to n, or the cross product would shrink toward
    // zero and give no usable side.
    Vector3 side = Vector3::Cross(n, std::fabs(n.y) < 0.9f ? Vector3::up() : Vector3::right()).normalized();
    Vector3 other = Vector3::Cross(n, side);
    Vector3 d = n + side * Between(-spread, spread) + other * Between(-spread, spread);
    // Unit length again, so the spread changes only the direction and the callers' factors set the
    // speed.
    return d.normalized();
}

} // namespace kerbside
