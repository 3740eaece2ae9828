#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/TimedSequence.hpp"

namespace kerbside {

class SceneObject;
class Text;

// The start countdown (the label shows 2, then 1 a second later, and at 0 it hides and lets the car
// go; an advert due at the start holds it at 3 until it closes), the sinking of the start lines and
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
