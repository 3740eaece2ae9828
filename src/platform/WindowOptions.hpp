#pragma once

#include <string>

namespace kerbside {

// How the game's window is opened.
struct WindowOptions {
    std::string title = "Kerbside";
    int width = 1280;
    int height = 720;
    // Fit the window to the screen (at most width × height, or the size remembered in the player's
    // settings) and remember the size the player gives it; otherwise exactly width × height.
    bool fitScreen = false;
    bool resizable = true;
    bool vsync = true;
    // Ask for OpenGL ES 3.0 before desktop OpenGL 3.3 (as on a phone).
    bool openGlEs = false;
    // Draw through an off-screen picture kept after it is shown, for screenshots and tests; without
    // it frames go straight to the window, sparing a full-frame copy each frame.
    bool keepFrames = false;
    // A debug GL context whose errors are counted (tests).
    bool countGlErrors = false;
};

} // namespace kerbside
