#pragma once

#include "app/feedback/CarHitProbe.hpp"
#include "core/Ref.hpp"
#include "effects/FeedbackSource.hpp"

#include <vector>

namespace kerbside {

class SceneObject;

// Tells the window's effects what happens in the game: it hangs a listener on the player's car for
// the knocks, hears the delivery events, and reads the hub's fade and coin label. It only reads.
class GameFeedbackSource : public FeedbackSource {
  public:
    GameFeedbackSource();
    ~GameFeedbackSource() override;
    GameFeedbackSource(const GameFeedbackSource&) = delete;
    GameFeedbackSource& operator=(const GameFeedbackSource&) = delete;

    void TakeHits(Engine& engine, std::vector<CarHit>& hits) override;
    void TakeDeliveries(std::vector<int>& rewards) override;
    std::optional<float> FadeOpacity() const override;
    const Widget* BalanceLabel() const override;

  private:
    int m_sink = 0;
    Ref<SceneObject> m_car;
    Ref<CarHitProbe> m_probe;
    std::vector<int> m_rewards;
};

} // namespace kerbside
