#include "core/GuiOverlay.hpp"

namespace kerbside {
namespace {

struct OverlayState {
    std::vector<GuiOverlay::BoxEntry> boxes;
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

const std::vector<GuiOverlay::BoxEntry>& GuiOverlay::boxes() { return State().boxes; }

void GuiOverlay::Clear() { State().boxes.clear(); }

float GuiOverlay::screenWidth() { return State().width; }
float GuiOverlay::screenHeight() { return State().height; }
void GuiOverlay::SetScreenSize(float width, float height) {
    State().width = width;
    State().height = height;
}

} // namespace kerbside
