#pragma once

#include "core/Component.hpp"
#include "core/Ref.hpp"
#include "core/TimedSequence.hpp"

namespace kerbside {

class SceneObject;
class Text;

// The start countdown (3, 2, 1, go), the sinking of the start lines and the stay-time countdown
// of a snake run. It must not sit on the countdown label's object, which it hides.
class TimeOtch : public Component {
  public:

    Ref<SceneObject> redAndGreenLines;
    Ref<Text> countOfTime;

    void Start() override;
    TimedSequence Otchet();
    TimedSequence StayTime();
    TimedSequence LinesDown();

  private:
    void ReleaseCar();

    int countTimeStart = 0;
};

} // namespace kerbside
