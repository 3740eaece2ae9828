/*
 * Gathers the boxes drawn through Box in one process-wide list that boxes() exposes. The list
 * grows until Clear empties it, and Clear also moves the texts to a pool from which the `const
 * char*` overload takes its strings.
 */
#include "core/GuiOverlay.hpp"

namespace kerbside {
namespace {

struct OverlayState {
    std::vector<GuiOverlay::BoxEntry> boxes;
    std::vector<std::string> spareTexts; // the cleared boxes' texts, kept for their storage
    float width = 1280, height = 720;
};

OverlayState& State() {
    static OverlayState s;
    return s;
}

} // namespace

void GuiOverlay::Box(float x, float y, float width, float height, std::string text) {
    State().boxes.push_back({x, y, width, height, std::move(text)});
}

const std::vector<GuiOverlay::BoxEntry>& GuiOverlay::boxes() {
    return State().boxes;
}

void GuiOverlay::Box(float x, float y, float width, float height, const char* text) {
    OverlayState& s = State();
    std::string reused;
    if (!s.spareTexts.empty()) {
        reused = std::move(s.spareTexts.back());
        s.spareTexts.pop_back();
    }
    // Copies into the buffer the string already has, so this allocates only when the text is
    // longer than its capacity.
    reused.assign(text);
    s.boxes.push_back({x, y, width, height, std::move(reused)});
}

void GuiOverlay::Clear() {
    OverlayState& s = State();
    // Moved out first, because clear() would free the texts' buffers.
    for (BoxEntry& box : s.boxes)
        s.spareTexts.push_back(std::move(box.text));
    s.boxes.clear();
}

float GuiOverlay::screenWidth() {
    return State().width;
}
float GuiOverlay::screenHeight() {
    return State().height;
}
void GuiOverlay::SetScreenSize(float width, float height) {
    State().width = width;
    State().height = height;
}

} // namespace kerbside
