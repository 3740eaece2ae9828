#include "hud/WidgetOrder.hpp"

#include "core/Engine.hpp"
#include "core/Widget.hpp"

#include <algorithm>

namespace kerbside {

std::vector<Widget*> WidgetOrder::Visible(const Engine& engine) {
    std::vector<Widget*> widgets;
    Visible(engine, widgets);
    return widgets;
}

void WidgetOrder::Visible(const Engine& engine, std::vector<Widget*>& widgets) {
    widgets.clear();
    engine.ForEachComponent<Widget>([&widgets](Widget& w) { widgets.push_back(&w); });
    Sort(widgets);
}

// Each widget goes after every one before it of the same or a lower order: the order they were
// made in holds within one sorting order, as a stable sort keeps it.
void WidgetOrder::Sort(std::vector<Widget*>& widgets) {
    const auto byOrder = [](const Widget* a, const Widget* b) { return a->sortingOrder < b->sortingOrder; };
    for (auto it = widgets.begin(); it != widgets.end(); ++it) {
        auto place = std::upper_bound(widgets.begin(), it, *it, byOrder);
        std::rotate(place, it, it + 1);
    }
}

} // namespace kerbside
