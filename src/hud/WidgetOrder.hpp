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
    // The same into a list the caller keeps, so that each frame's look allocates nothing.
    static void Visible(const Engine& engine, std::vector<Widget*>& widgets);
    // Stable, in place (no scratch list).
    static void Sort(std::vector<Widget*>& widgets);
};

} // namespace kerbside
