#include "hub/PanelStack.hpp"

#include <algorithm>

namespace kerbside {

bool PanelStack::IsShown(size_t index) const {
    return panels[index] && panels[index]->gameObject().activeSelf();
}

void PanelStack::LateUpdate() {
    // Those put away come back, the highest first, once nothing above them is shown.
    std::sort(m_putAway.begin(), m_putAway.end());
    while (!m_putAway.empty()) {
        const size_t candidate = m_putAway.back();
        bool covered = false;
        for (size_t above = candidate + 1; above < panels.size(); ++above)
            covered = covered || IsShown(above);
        if (covered)
            break;
        m_putAway.pop_back();
        if (panels[candidate])
            panels[candidate]->gameObject().SetActive(true);
    }
    // Everything shown below the topmost shown panel is put away.
    bool coveredFromAbove = false;
    for (size_t i = panels.size(); i-- > 0;) {
        if (!IsShown(i))
            continue;
        if (coveredFromAbove) {
            panels[i]->gameObject().SetActive(false);
            m_putAway.push_back(i);
        }
        coveredFromAbove = true;
    }
}

} // namespace kerbside
