/*
 * Turns the knocks and deliveries taken from the source into particles, a jolt of the view and
 * flying reward figures. Each step first ages what is already shown and then takes in new events,
 * so a fresh particle or jolt loses no time in the step that makes it. A delivery waits in
 * m_waiting until the fade has cleared, moves to m_deliveries as its coins burst, and becomes a
 * flight at the next Aim, which has the projection needed to place it in window pixels.
 */
#include "effects/FeedbackEffects.hpp"

#include "core/Engine.hpp"
#include "core/SceneObject.hpp"
#include "core/Time.hpp"

#include <algorithm>
#include <cmath>

namespace kerbside {
namespace {

// A frame longer than this (a stall, a scene load) moves the effects on no further.
constexpr float kLongestStep = 0.1f;
const Color kGold{1.f, 0.8f, 0.18f, 1.f};
const Color kGlint{1.f, 0.93f, 0.55f, 1.f};

} // namespace

FeedbackEffects::FeedbackEffects() {
    m_hits.reserve(16);
    m_rewards.reserve(4);
    m_flights.reserve(4);
    m_waiting.reserve(4);
    m_deliveries.reserve(4);
}

void FeedbackEffects::Advance(Engine& engine) {
    double now = Time::timeAsDouble();
    // The first call has no earlier time to measure from, so it takes a step of zero; the clamp
    // below also turns a clock that went back into zero.
    float seconds = m_lastTime < 0 ? 0.f : static_cast<float>(now - m_lastTime);
    m_lastTime = now;
    Advance(engine, std::clamp(seconds, 0.f, kLongestStep));
}

void FeedbackEffects::Advance(Engine& engine, float seconds) {
    m_particles.Advance(seconds);
    m_shake.Advance(seconds);
    for (RewardFlight& flight : m_flights)
        flight.Advance(seconds);
    // Capped at kFlashSeconds so that balanceFlash ends at 0 and does not go negative.
    m_sinceLanding = std::min(kFlashSeconds, m_sinceLanding + seconds);
    size_t flying = m_flights.size();
    std::erase_if(m_flights, [](const RewardFlight& f) { return f.done(); });
    // A shorter list means a flight has landed. The reset comes after the ageing above, so the
    // flash starts at its full 1.
    if (m_flights.size() < flying)
        m_sinceLanding = 0;
    // Cleared before the early return, so without a source the results of an earlier step do not
    // linger.
    m_hardestHit.reset();
    m_coinBursts = 0;

    if (!m_source)
        return;
    ShowHits(engine);
    m_source->TakeDeliveries(m_rewards);
    for (int reward : m_rewards)
        m_waiting.push_back({reward});
    StartDeliveries(engine, seconds);
}

void FeedbackEffects::StartDeliveries(Engine& engine, float seconds) {
    const std::optional<float> fade = m_source->FadeOpacity();
    const float opacity = fade.value_or(0.f);
    for (Waiting& w : m_waiting) {
        w.waited += seconds;
        // Stays set once the fade has been nearly opaque, so the low opacity at the start of a
        // fade-out is not taken for its end: 0.1 keeps waiting, 0.95 sets this, and 0.3 on the way
        // back lets the coins go. With no fade at all the delivery is clear at once.
        w.darkened = w.darkened || opacity >= 0.9f;
        bool clear = opacity < kClearEnough && (w.darkened || !fade);
        if (!clear && w.waited < kLongestWait)
            continue;
        // Looked up when the burst starts, not when the delivery was heard, so the coins rise from
        // where the car is by then; without a car they rise from the origin.
        SceneObject* car = engine.FindWithTag("Player");
        Vector3 at = car ? car->transform().position() : Vector3::zero();
        BurstCoins(at);
        ++m_coinBursts;
        m_deliveries.push_back({w.reward, at});
        w.started = true;
    }
    std::erase_if(m_waiting, [](const Waiting& w) { return w.started; });
}

void FeedbackEffects::ShowHits(Engine& engine) {
    m_source->TakeHits(engine, m_hits);
    m_hitsHeard += static_cast<int>(m_hits.size());
    // The car's several colliders may all report one knock: only the hardest of a frame counts.
    const CarHit* hardest = nullptr;
    // Sliding counts a tenth of closing: 5 m/s in with 10 m/s along scores 6 and beats a straight
    // 5.5. On a tie the earlier hit stays.
    for (const CarHit& hit : m_hits)
        if (!hardest ||
            hit.closingSpeed + 0.1f * hit.slidingSpeed > hardest->closingSpeed + 0.1f * hardest->slidingSpeed)
            hardest = &hit;
    if (hardest) {
        m_hardestHit = *hardest;
        m_shake.Kick(m_hitFeedback.Show(*hardest, m_particles));
    }
}

void FeedbackEffects::BurstCoins(Vector3 at) {
    Vector3 top = at + Vector3{0, 1.3f, 0};
    for (int i = 0; i < kCoinsPerDelivery; ++i) {
        float around = Between(0, 6.2831853f);
        float out = Between(1.2f, 3.2f);
        ParticleField::Particle coin;
        coin.kind = ParticleField::Kind::Coin;
        coin.position = top;
        coin.velocity = {std::cos(around) * out, Between(4.f, 6.5f), std::sin(around) * out};
        coin.color = kGold;
        coin.size = coin.endSize = Between(0.26f, 0.34f);
        coin.life = Between(0.9f, 1.25f);
        coin.spin = Between(0, 3.14159f);
        coin.spinSpeed = Between(7.f, 13.f);
        m_particles.Emit(coin);
    }
    // A few glints round the burst.
    for (int i = 0; i < kCoinsPerDelivery / 2; ++i) {
        ParticleField::Particle glint;
        glint.kind = ParticleField::Kind::Spark;
        glint.position = top;
        float around = Between(0, 6.2831853f);
        glint.velocity = Vector3{std::cos(around) * 4, Between(2.f, 5.f), std::sin(around) * 4};
        glint.color = kGlint;
        glint.size = 0.06f;
        glint.endSize = 0.03f;
        glint.life = Between(0.3f, 0.6f);
        m_particles.Emit(glint);
    }
}

void FeedbackEffects::Aim(const Matrix4& viewProjection, float width, float height,
                          RewardFlight::Point balance) {
    m_balance = balance;
    for (const Delivery& d : m_deliveries) {
        float w = 0;
        Vector3 clip = viewProjection.MultiplyPoint(d.at + Vector3{0, 1.5f, 0}, w);
        // Behind the eye (or off the picture): from the middle of the screen instead.
        RewardFlight::Point from{width * 0.5f, height * 0.55f};
        // Tested before the division: a w near zero would blow the result up, and a negative one
        // would mirror a point behind the eye onto the screen.
        if (w > 1e-4f) {
            // Maps -1..1 to pixels: 0.5 across a width of 1920 gives 0.75 * 1920 = 1440. The y
            // below is flipped because the window counts downward.
            float x = (clip.x / w * 0.5f + 0.5f) * width;
            float y = (0.5f - clip.y / w * 0.5f) * height;
            if (x >= 0 && x <= width && y >= 0 && y <= height)
                from = {x, y};
        }
        m_flights.emplace_back(d.reward, from);
    }
    // Emptied so that the next Aim does not start the same flights again.
    m_deliveries.clear();
}

float FeedbackEffects::balanceFlash() const {
    return 1 - m_sinceLanding / kFlashSeconds;
}

float FeedbackEffects::Between(float low, float high) {
    return low + (high - low) * std::uniform_real_distribution<float>(0.f, 1.f)(m_random);
}

} // namespace kerbside
