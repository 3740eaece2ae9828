#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/Component.hpp"

namespace kerbside {

// The end of a snake run: the roll-over check, and the one-time settlement of record and coins
// that shows the game-over panel and holds the car.
class GameOver : public Component {
  public:
    static constexpr FrameHooks kFrameHooks = FrameHooks::kUpdate;
    // One member per snake variant; its value is the coins paid per point.
    enum class Reward : std::int32_t {
        Plain = 10,
        SmallSuspension = 10,
        VerySmallSuspension = 13,
        WithBox = 15,
        VerySmallSuspensionAndBox = 18,
    };
    // The members in their order (two share a value, so the order cannot come from the values).
    static constexpr std::array<Reward, 5> kRewards = {Reward::Plain, Reward::SmallSuspension,
                                                       Reward::VerySmallSuspension, Reward::WithBox,
                                                       Reward::VerySmallSuspensionAndBox};
    // A run that times out pays this per point, whatever the variant.
    static constexpr int kTimeOutReward = 12;

    Reward reward = Reward::Plain;

    // Ends the run by a crash: pays `reward` per point. Does nothing once the run has ended.
    void Finish();
    // Ends the run because the stay time ran out: pays 12 per point.
    void TimeOut();
    void Update() override;

    // score × reward, in 64 bits and kept within the 32-bit coin range.
    static int Earnings(int score, int rewardPerPoint);
    float accumulatedRollTime() const { return resetTime; }

  private:
    void EndRun(int rewardPerPoint, const std::string& cause);
    void CheckRollOver();

    float resetTime = 0;
};

} // namespace kerbside
