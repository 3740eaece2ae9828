#pragma once

#include <string>
#include <vector>

namespace kerbside {

// The immediate-mode overlay: components draw boxes with text from OnGUI; the window shows this
// frame's boxes. Rectangles are in screen pixels from the top left.
class GuiOverlay {
  public:
    struct BoxEntry {
        float x, y, width, height;
        std::string text;
    };
    static void Box(float x, float y, float width, float height, std::string text);
    // The same, reusing the storage of an earlier frame's text: a warm frame allocates nothing.
    static void Box(float x, float y, float width, float height, const char* text);
    static const std::vector<BoxEntry>& boxes();
    static void Clear();
    // The size of the screen the overlay is laid out on.
    static float screenWidth();
    static float screenHeight();
    static void SetScreenSize(float width, float height);
};

} // namespace kerbside
