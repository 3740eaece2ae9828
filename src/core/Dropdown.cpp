/*
 * Stores the chosen index before calling onValueChanged, which also runs when the same option is
 * chosen again.
 */
#include "core/Dropdown.hpp"

namespace kerbside {

void Dropdown::Choose(int index) {
    if (!interactable || !isActiveAndEnabled())
        return;
    if (index < 0 || index >= static_cast<int>(options.size()))
        return;
    value = index;
    if (onValueChanged)
        onValueChanged(index);
}

} // namespace kerbside
