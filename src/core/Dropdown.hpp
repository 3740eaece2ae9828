#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Widget.hpp"

namespace kerbside {

// A drop-down chooser of one option.
class Dropdown : public Widget {
  public:
    std::vector<std::string> options;
    int value = 0;
    bool interactable = true;
    std::function<void(int)> onValueChanged;

    // The player picks an option; out-of-range choices are ignored.
    void Choose(int index);
};

} // namespace kerbside
