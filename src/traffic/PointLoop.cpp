/*
 * Gathers the active objects below this one depth first, each before its own children, and joins
 * them into a closed ring of line segments.
 */
#include "traffic/PointLoop.hpp"

namespace kerbside {
namespace {

void CollectActiveBelow(Transform& parent, std::vector<Ref<SceneObject>>& found) {
    for (Transform* child : parent.children()) {
        // An inactive object hides its whole branch, active children included.
        if (!child->gameObject().activeSelf())
            continue;
        found.emplace_back(&child->gameObject());
        CollectActiveBelow(*child, found);
    }
}

} // namespace

std::vector<std::pair<Vector3, Vector3>> PointLoop::RefreshOverlay() {
    nodes.clear();
    CollectActiveBelow(transform(), nodes);
    std::vector<std::pair<Vector3, Vector3>> lines;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Points A, B and C give the lines C-A, A-B and B-C.
        Vector3 previous;
        if (i > 0)
            previous = nodes[i - 1]->transform().position();
        else if (nodes.size() >= 2)
            previous = nodes.back()->transform().position();
        lines.emplace_back(previous, nodes[i]->transform().position());
    }
    return lines;
}

} // namespace kerbside
