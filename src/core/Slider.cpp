/*
 * Turns a slider's value into a track fraction and applies player drags to it.
 */
#include "core/Slider.hpp"

#include <cmath>

#include "core/Mathf.hpp"

namespace kerbside {

float Slider::normalizedValue() const {
    // An empty range would divide by zero. Otherwise 5 in 0 to 20 gives 0.25.
    if (maxValue == minValue)
        return 0;
    return Mathf::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::Drag(float newValue) {
    if (!interactable || !isActiveAndEnabled() || std::isnan(newValue))
        return;
    newValue = Mathf::Clamp(newValue, minValue, maxValue);
    if (wholeNumbers)
        newValue = std::round(newValue);
    // Stored first, so the callback can already read it.
    value = newValue;
    if (onValueChanged)
        onValueChanged(value);
}

} // namespace kerbside
