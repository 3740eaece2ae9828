#pragma once

#include <functional>

#include "core/Color.hpp"
#include "core/Widget.hpp"

namespace kerbside {

// A slider (a gauge or a countdown bar); the game sets its value directly.
class Slider : public Widget {
  public:
    float value = 0;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = false;
    Color fillColor = {0.95f, 0.75f, 0.1f, 1};
    std::function<void(float)> onValueChanged;
    // Being dragged right now (an on-screen steering wheel springs back when let go).
    bool held = false;
    // Moves by how far the finger has gone since it landed, not to where it is: the on-screen
    // steering wheel does not jump to the thumb.
    bool dragsFromGrab = false;
    // The fill grows from the middle towards the knob (a steering wheel), not from the left.
    bool fillsFromCentre = false;

    // 0..1 along the track, for drawing.
    float normalizedValue() const;
    // The player drags the slider (only when interactable).
    void Drag(float newValue);
};

} // namespace kerbside
