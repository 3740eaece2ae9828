/*
 * Plain data for a label: code sets the fields directly, and nothing here reacts to a write.
 */
#pragma once

#include <string>

#include "core/Color.hpp"
#include "core/Widget.hpp"

namespace kerbside {

// A text label.
class Text : public Widget {
  public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 40;
    Color color = Color::White();
    Align alignment = Align::Center;
    bool outline = true;
};

} // namespace kerbside
