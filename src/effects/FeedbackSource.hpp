#pragma once

#include "effects/CarHit.hpp"

#include <optional>
#include <vector>

namespace kerbside {

class Engine;
class Widget;

// What the picture's effects learn from the game. The window knows nothing of trips or physics; the
// layer that runs the game fills this in (see app/feedback/GameFeedbackSource).
class FeedbackSource {
  public:
    virtual ~FeedbackSource() = default;
    // The player car's knocks since the last call, into `hits` (cleared first).
    virtual void TakeHits(Engine& engine, std::vector<CarHit>& hits) = 0;
    // The fares of the deliveries since the last call, into `rewards` (cleared first).
    virtual void TakeDeliveries(std::vector<int>& rewards) = 0;
    // How opaque the screen's fade is (a delivery fades out and in again); none in a scene without one.
    virtual std::optional<float> FadeOpacity() const = 0;
    // The label that shows the coins, if the scene has one.
    virtual const Widget* BalanceLabel() const = 0;
};

} // namespace kerbside
