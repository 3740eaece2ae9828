#pragma once

#include <vector>

namespace kerbside {

class Engine;
class Widget;

// The order in which the window draws the widgets of a scene and looks for the one a tap lands on
// (from the last): by sorting order, and within one order by the order they were made in.
class WidgetOrder {
  public:
    static std::vector<Widget*> Visible(const Engine& engine);
    static void Sort(std::vector<Widget*>& widgets);
};

} // namespace kerbside
