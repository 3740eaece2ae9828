/*
 * Runs the particle pool: Emit adds, Advance ages, moves and drops, and SizeOf and OpacityOf work
 * out the present look from age over life without storing it.
 */
#include "render/ParticleField.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

// Dust hangs in the air and drifts up a little; sparks and coins fall.
constexpr float kDustDrag = 3.5f;
constexpr float kDustLift = 0.6f;
constexpr float kSparkDrag = 0.8f;

} // namespace

ParticleField::ParticleField() {
    m_live.reserve(kCapacity);
}

void ParticleField::Emit(const Particle& particle) {
    Particle born = particle;
    born.age = 0;
    // Keeps the division by life in SizeOf and OpacityOf away from zero.
    born.life = std::max(born.life, 1e-3f);
    if (m_live.size() < static_cast<size_t>(kCapacity)) {
        m_live.push_back(born);
        return;
    }
    // Oldest means the greatest age in seconds, not the nearest to its end. The scan runs only
    // when the pool is full.
    auto oldest = std::max_element(m_live.begin(), m_live.end(),
                                   [](const Particle& a, const Particle& b) { return a.age < b.age; });
    *oldest = born;
}

void ParticleField::Advance(float seconds) {
    // Written as a negation so that NaN is turned away too.
    if (!(seconds > 0))
        return;
    for (Particle& p : m_live)
        Move(p, seconds);
    std::erase_if(m_live, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleField::Move(Particle& p, float seconds) {
    p.age += seconds;
    p.position += p.velocity * seconds;
    p.spin += p.spinSpeed * seconds;
    switch (p.kind) {
    case Kind::Dust:
        // Exponential decay gives the same drag over two short steps as over one long one.
        p.velocity = p.velocity * std::exp(-kDustDrag * seconds);
        p.velocity.y += kDustLift * seconds;
        break;
    case Kind::Spark:
        p.velocity = p.velocity * std::exp(-kSparkDrag * seconds);
        p.velocity.y -= kGravity * seconds;
        break;
    case Kind::Coin:
        p.velocity.y -= kGravity * seconds;
        break;
    }
}

int ParticleField::Count(Kind kind) const {
    return static_cast<int>(
        std::count_if(m_live.begin(), m_live.end(), [kind](const Particle& p) { return p.kind == kind; }));
}

// Halfway through its life dust has made 1 − 0.25 = 0.75 of its growth, the other kinds 0.5.
float ParticleField::SizeOf(const Particle& p) {
    float t = std::clamp(p.age / p.life, 0.f, 1.f);
    // Dust swells quickly at first, then slowly.
    float eased = p.kind == Kind::Dust ? 1 - (1 - t) * (1 - t) : t;
    return p.size + (p.endSize - p.size) * eased;
}

float ParticleField::OpacityOf(const Particle& p) {
    float t = std::clamp(p.age / p.life, 0.f, 1.f);
    // Full until 65% of the life is gone, then falling evenly to zero: at 82.5% it is half.
    float fadeOut = std::clamp((1 - t) / 0.35f, 0.f, 1.f);
    float fadeIn = p.kind == Kind::Dust ? std::clamp(t / 0.08f, 0.f, 1.f) : 1.f;
    return p.color.a * fadeOut * fadeIn;
}

} // namespace kerbside
