#pragma once

#include "effects/CameraShake.hpp"
#include "effects/CarHit.hpp"
#include "effects/FeedbackSource.hpp"
#include "effects/HitFeedback.hpp"
#include "effects/RewardFlight.hpp"
#include "render/Matrix4.hpp"
#include "render/ParticleField.hpp"

#include <optional>
#include <random>
#include <vector>

namespace kerbside {

class Engine;

// What the window adds to the picture so the game's moments are felt: dust and sparks where the car
// hits something, a jolt of the view on a hard crash, and on a delivery a burst of coins at the car
// and the fare flying into the balance. All of it is for the eye: it hears of the car's knocks and
// of deliveries from its source, and nothing it does reaches the game, its physics or its event file.
class FeedbackEffects {
  public:
    FeedbackEffects();
    FeedbackEffects(const FeedbackEffects&) = delete;
    FeedbackEffects& operator=(const FeedbackEffects&) = delete;

    // Where the knocks and deliveries come from (none: the effects stay idle).
    void SetSource(FeedbackSource* source) { m_source = source; }
    FeedbackSource* source() const { return m_source; }
    // Once a frame before the world is drawn: turns the knocks and deliveries since the last call
    // into effects and moves them on by the game time that passed (so they stand still while the
    // game is paused or an advert holds it).
    void Advance(Engine& engine);
    // The same with a given step of time.
    void Advance(Engine& engine, float seconds);
    // The view jolted by the shake of this moment.
    ViewPose Shake(const ViewPose& view) const { return m_shake.Apply(view); }
    // Starts the flights of new deliveries where the car is on screen and aims every flight at the
    // balance label; window pixels, y down.
    void Aim(const Matrix4& viewProjection, float width, float height, RewardFlight::Point balance);

    const ParticleField& particles() const { return m_particles; }
    const CameraShake& shake() const { return m_shake; }
    const std::vector<RewardFlight>& flights() const { return m_flights; }
    RewardFlight::Point balance() const { return m_balance; }
    // 1 just as a flight lands in the balance, fading to 0.
    float balanceFlash() const;
    // How many knocks of the car have been heard, shown or not.
    int hitsHeard() const { return m_hitsHeard; }
    // What the last Advance heard: the hardest knock of the car (none if it took none), and how many
    // deliveries burst into coins (the moment the player sees the fare).
    const std::optional<CarHit>& hardestHit() const { return m_hardestHit; }
    int coinBursts() const { return m_coinBursts; }

    static constexpr int kCoinsPerDelivery = 28;
    static constexpr float kFlashSeconds = 0.35f;
    // A delivery fades the screen out and back in; the coins wait until it is clear again (the
    // fade has come back below this opacity), but never longer than the second figure.
    static constexpr float kClearEnough = 0.35f;
    static constexpr float kLongestWait = 2.5f;

  private:
    struct Delivery {
        int reward;
        Vector3 at; // where the car was
    };
    struct Waiting {
        int reward;
        float waited = 0;
        bool darkened = false;
        bool started = false;
    };

    void ShowHits(Engine& engine);
    void BurstCoins(Vector3 at);
    void StartDeliveries(Engine& engine, float seconds);
    float Between(float low, float high);

    FeedbackSource* m_source = nullptr;
    std::vector<CarHit> m_hits;
    std::vector<int> m_rewards;
    std::vector<Waiting> m_waiting;
    std::vector<Delivery> m_deliveries;
    HitFeedback m_hitFeedback;
    ParticleField m_particles;
    CameraShake m_shake;
    std::vector<RewardFlight> m_flights;
    RewardFlight::Point m_balance;
    float m_sinceLanding = kFlashSeconds;
    double m_lastTime = -1;
    int m_hitsHeard = 0;
    std::optional<CarHit> m_hardestHit;
    int m_coinBursts = 0;
    std::minstd_rand m_random{7041u};
};

} // namespace kerbside
