/*
 * Collects the engine's widgets and sorts them by sortingOrder, lowest first; the stable sort
 * leaves equal ones in the order the engine returned them.
 */
#include "app/window/WidgetOrder.hpp"

#include "core/Engine.hpp"
#include "core/Widget.hpp"

#include <algorithm>

namespace kerbside {

std::vector<Widget*> WidgetOrder::Visible(const Engine& engine) {
    std::vector<Widget*> widgets = engine.FindComponents<Widget>();
    Sort(widgets);
    return widgets;
}

void WidgetOrder::Sort(std::vector<Widget*>& widgets) {
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](const Widget* a, const Widget* b) { return a->sortingOrder < b->sortingOrder; });
}

} // namespace kerbside
