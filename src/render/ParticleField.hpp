#pragma once

#include "core/Color.hpp"
#include "core/Vector3.hpp"

#include <cstdint>
#include <vector>

namespace kerbside {

// The loose bits the window throws about for show: dust from knocks, sparks from crashes, coins on a
// delivery. They live only in the picture (nothing in the game sees them) and sit in one fixed pool,
// so a pile-up of hits never allocates: once it is full a new bit takes the place of the oldest.
class ParticleField {
  public:
    enum class Kind : std::uint8_t { Dust, Spark, Coin };
    struct Particle {
        Kind kind = Kind::Dust;
        Vector3 position;
        Vector3 velocity;
        Color color = Color::White();
        float size = 0.3f;    // metres across at birth
        float endSize = 0.3f; // metres across at the end of its life
        float life = 1;       // seconds
        float age = 0;
        float spin = 0;      // coins: the turn about their upright axis, in radians
        float spinSpeed = 0; // radians per second
    };

    static constexpr int kCapacity = 768;
    static constexpr float kGravity = 9.81f;

    ParticleField();
    void Emit(const Particle& particle);
    // Moves every particle on by this much time and lets those past their life go.
    void Advance(float seconds);
    void Clear() { m_live.clear(); }

    const std::vector<Particle>& live() const { return m_live; }
    int Count(Kind kind) const;
    // Its size now, between its birth size and its end size.
    static float SizeOf(const Particle& particle);
    // How opaque it is now (fading out at the end of its life; dust also fades in).
    static float OpacityOf(const Particle& particle);

  private:
    static void Move(Particle& particle, float seconds);

    std::vector<Particle> m_live;
};

} // namespace kerbside
