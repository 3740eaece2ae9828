#pragma once

#include "core/Button.hpp"
#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/Vector3.hpp"

namespace kerbside {

// The reset of the ball district's ball, with a zone that keeps the reset button off while
// something other than the ball is in it.
class ResetBall : public Component {
  public:
    Ref<Button> resetBall;

    void ResetBallMet();
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    static constexpr Vector3 kBallHome{719.42f, 1, 492};

  private:
    static bool IsTheBall(const Collider& other);
    void SetResetOffered(bool offered);
};

} // namespace kerbside
