#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/TimedSequence.hpp"

namespace kerbside {

class SceneObject;
class Text;

// The start countdown (3, 2, 1, go; after any advert due at the start), the sinking of the start lines and
// the stay-time countdown of a snake run. It must not sit on the countdown label's object, which it hides.
class RunCountdown : public Component {
  public:
    Ref<SceneObject> redAndGreenLines;
    Ref<Text> countOfTime;

    void Start() override;
    TimedSequence CountDown();
    TimedSequence StayTime();
    TimedSequence LinesDown();

  private:
    static bool HeldByAnAdvert();
    void ReleaseCar();

    int countTimeStart = 0;
};

} // namespace kerbside
